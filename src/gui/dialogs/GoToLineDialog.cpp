/*
 * Asks for a line number in a spin box limited to the document's lines, with OK following whether
 * the typed text is acceptable. The caller runs the dialog and reads line() after it is accepted.
 */
#include "gui/dialogs/GoToLineDialog.h"

#include "gui/dialogs/DialogSupport.h"
#include "gui/platform/WindowButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

GoToLineDialog::GoToLineDialog(int current, int last, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HTML Quendle! Go To Line"));
    setObjectName(QStringLiteral("frmGoToLine"));
    m_line = new QSpinBox(this);
    m_line->setObjectName(QStringLiteral("txtLine"));
    // A last line of 0 or less still gives the range 1 to 1. The preset is held to the same
    // limits: a current line of 40 with 12 lines starts at 12.
    m_line->setRange(1, qMax(1, last));
    m_line->setValue(qBound(1, current, qMax(1, last)));
    m_line->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_line->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    auto *label = new QLabel(QStringLiteral("&Line number (1 - %1):").arg(qMax(1, last)), this);
    label->setBuddy(m_line);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty field or 0 is no line: refuse it rather than guess.
    connect(m_line->findChild<QLineEdit *>(), &QLineEdit::textChanged, this,
            [this] { m_ok->setEnabled(m_line->hasAcceptableInput()); });

    auto *form = new QFormLayout(this);
    form->addRow(label, m_line);
    form->addRow(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);
    WindowButtons::removeMinimizeMaximize(this);
    // Selected and focused, so typing replaces the preset number straight away.
    m_line->selectAll();
    m_line->setFocus();
    // The size has to be settled first, because centring works from the dialog's current size.
    adjustSize();
    if (parent)
        DialogSupport::centerOverFrame(this, parent->window());
}

int GoToLineDialog::line() const
{
    return m_line->value();
}
