#include "gui/dialogs/DialogSupport.h"

#include "core/dialogs/DialogPlacement.h"
#include "gui/platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFontMetrics>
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

void fitText(QWidget *w, const QString &text, int width)
{
    QFont f = w->font();
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(plain) + 2 > width)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    w->setFont(f);
}

void setupFixed(QDialog *dialog, const QString &caption, int widthTwips, int heightTwips)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips));
}

void labelFor(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    control->setAccessibleName(name);
}

QComboBox *editableCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Entries compare exactly: "IMG8.GIF" must not become a remembered "img8.gif".
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return combo;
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
    fitText(l, text, l->width());
    return l;
}

QCheckBox *boldCheck(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *c = new QCheckBox(text, parent);
    bold(c);
    place(c, left, top, width, qMax(height, 240));
    // Leave room for the box itself.
    fitText(c, text, c->width() - c->iconSize().width() - 8);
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
    dialog->move(centerOverFrame(frame->frameGeometry(), dialog->size()));
}

} // namespace DialogSupport
