#pragma once

#include <QMenu>

// A menu whose access keys behave as on the classic desktop: when several
// entries share the pressed letter, each press only moves the highlight to
// the next of them and Enter (or Right for a submenu) chooses; a letter that
// one entry alone has chooses it at once.
class AccessKeyMenu : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;

    // The upper-cased access key of a caption ("&Html" → 'H'), or a null QChar.
    static QChar accessKey(const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
