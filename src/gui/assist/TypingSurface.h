#pragma once

#include "core/assist/AutoClose.h"

#include <QChar>

class HtmlEditor;
class QKeyEvent;

// The editor as the typing aids of core see it: the caret, the text around
// it, and insertions made as typing or as steps of their own.
class TypingSurface : public AutoClose::Surface
{
public:
    explicit TypingSurface(HtmlEditor *editor) : m_e(editor) {}
    int caret() const override;
    void setCaret(int at) override;
    QString before(int n) const override;
    QString after(int n) const override;
    void insertAhead(const QString &text) override;
    void type(const QString &text) override;

    // The plain character a key types, or a null one for any other key.
    static QChar typedChar(const QKeyEvent *event);

private:
    HtmlEditor *m_e;
};
