#include "DialogSupport.h"

#include "dialogs/DialogPlacement.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace DialogSupport {

namespace {

void bold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

void setupFixed(QDialog *dialog, const QString &caption, int widthTwips, int heightTwips)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips));
}

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::rect(left, top, width, height));
}

QLabel *boldLabel(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    bold(l);
    place(l, left, top, width, height);
    return l;
}

QCheckBox *boldCheck(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *c = new QCheckBox(text, parent);
    bold(c);
    place(c, left, top, width, qMax(height, 240));
    return c;
}

QPushButton *button(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *b = new QPushButton(text, parent);
    place(b, left, top, width, height);
    return b;
}

void centerOverFrame(QDialog *dialog, QWidget *frame)
{
    if (!frame)
        frame = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!frame)
        return;
    dialog->move(CenterOverFrame(frame->frameGeometry(), dialog->size()));
}

} // namespace DialogSupport
