#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces every dialog of the editor uses: fixed layouts in twips,
// bold labels, and placement over the frame.
namespace DialogSupport {

// A fixed-size dialog with the given client area in twips, no minimise or
// maximise button.
void setupFixed(QDialog *dialog, const QString &caption, int widthTwips, int heightTwips);
void place(QWidget *w, int left, int top, int width, int height);
QLabel *boldLabel(QWidget *parent, const QString &text, int left, int top, int width, int height);
QCheckBox *boldCheck(QWidget *parent, const QString &text, int left, int top, int width, int height);
QPushButton *button(QWidget *parent, const QString &text, int left, int top, int width, int height);
// Shrinks w's font until text fits in width pixels: the designed sizes were
// drawn for a narrower face than most desktops have.
void fitText(QWidget *w, const QString &text, int width);
// Places the dialog over the frame (the dialog's parent window if none is given).
void centerOverFrame(QDialog *dialog, QWidget *frame);

} // namespace DialogSupport
