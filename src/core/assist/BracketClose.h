#pragma once

#include "core/assist/AutoClose.h"
#include "core/filetype/FileType.h"

#include <QString>
#include <QStringView>

// Brackets and quotes closed as the user types code: "{", "(", "[" and a
// quote put their partner after the caret; typing that partner types over
// it, so typing both by hand gives exactly the typed text.
class BracketClose
{
public:
    // Whether code is written at the end of textBefore (the text up to the
    // caret) in a document of this type: a style sheet, a script or JSON;
    // in a page, the text of its style and script elements (and in PHP, its blocks).
    static bool inCode(FileType::Type type, QStringView textBefore);

    // Whether typing c may put in a partner; the others need no look at the text.
    static bool opens(QChar c);

    // Before a typed character reaches the text: true when it was absorbed.
    bool beforeTyped(QChar c, AutoClose::Surface &s);
    // After a typed character reached the text: puts in its partner.
    void afterTyped(QChar c, AutoClose::Surface &s);
    void reset() { m_pending.clear(); }
    bool idle() const { return m_pending.isEmpty(); }

private:
    QString m_pending; // partners put in, innermost last
};
