#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QDialog;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces every dialog of the editor uses: fixed layouts in twips,
// bold labels, and placement over the frame.
namespace DialogSupport {

// A fixed-size dialog with the given client area in twips, no minimise or
// maximise button.
void setupFixed(QDialog *dialog, const QString &caption, int widthTwips, int heightTwips);
// Ties a label to the control it names: a screen reader announces the label's
// text for the control.
void labelFor(QLabel *label, QWidget *control);

// An editable combo box whose completion and matching keep the exact letter
// case the user typed.
QComboBox *editableCombo(QWidget *parent, const QString &name);

void place(QWidget *w, int left, int top, int width, int height);
QLabel *boldLabel(QWidget *parent, const QString &text, int left, int top, int width, int height);
QCheckBox *boldCheck(QWidget *parent, const QString &text, int left, int top, int width, int height);
QPushButton *button(QWidget *parent, const QString &text, int left, int top, int width, int height);
// The designed sizes were drawn for a narrower face than most desktops
// have: widens each label and check box of window whose text would be cut,
// moves what stands to its right on the same line along, and widens the
// window to hold its controls and its whole title (never narrower than it
// was made).  Fonts stay as designed.
void growToFit(QWidget *window);
// The width a window needs for what spans left..right (as much room on the
// right as on the left) and for its title, and how far to move what it holds
// so that it stays in the middle when the title widened it.
struct Widening {
    int width;
    int shift;
};
Widening widthToFit(const QWidget *window, int left, int right);
// Places the dialog over the frame (the dialog's parent window if none is given).
void centerOverFrame(QDialog *dialog, QWidget *frame);
// Places any window by the same rule, now and again when it is first shown.
void placeOverFrame(QWidget *dialog, QWidget *frame);

} // namespace DialogSupport
