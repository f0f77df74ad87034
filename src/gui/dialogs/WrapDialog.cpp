/*
 * Lets the user type an abbreviation or pick one from the history, and gives it back trimmed
 * through abbreviation(). OK is enabled only while the trimmed text is not empty, so a dialog
 * accepted with OK yields a usable string.
 */
#include "gui/dialogs/WrapDialog.h"

#include "gui/dialogs/DialogSupport.h"
#include "gui/platform/WindowButtons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

WrapDialog::WrapDialog(const QStringList &history, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HTML Quendle! Wrap with Abbreviation"));
    setObjectName(QStringLiteral("frmWrap"));
    m_combo = DialogSupport::editableCombo(this, QStringLiteral("cboAbbreviation"));
    // Accepted text is not added to the drop-down; the list holds just what the caller passed as
    // history.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->addItems(history);
    m_combo->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    auto *label = new QLabel(QStringLiteral("&Abbreviation:"), this);
    DialogSupport::labelFor(label, m_combo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Trims as abbreviation() does: two spaces grey OK, while " ul " enables it and is returned as
    // "ul".
    const auto updateOk = [this, ok] { ok->setEnabled(!m_combo->currentText().trimmed().isEmpty()); };
    connect(m_combo, &QComboBox::editTextChanged, this, updateOk);
    // Run once by hand, because the combo was filled before the signal was connected.
    updateOk();

    auto *form = new QFormLayout(this);
    form->addRow(label, m_combo);
    form->addRow(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);
    WindowButtons::removeMinimizeMaximize(this);
    // The first history entry is already in the field; selecting it lets typing replace it.
    m_combo->lineEdit()->selectAll();
    m_combo->setFocus();
    adjustSize();
    if (parent)
        DialogSupport::centerOverFrame(this, parent->window());
}

QString WrapDialog::abbreviation() const
{
    return m_combo->currentText().trimmed();
}
