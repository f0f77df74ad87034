/*
 * Lists documents with unsaved changes and lets the user recover or discard them all together; the
 * choice comes back as the dialog's result code, not through accept or reject.
 */
#include "gui/dialogs/RecoverDialog.h"

#include "core/Version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

RecoverDialog::RecoverDialog(const QStringList &lines, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecover"));
    setWindowTitle(Product::Name + QStringLiteral(" Recover Documents"));
    auto *layout = new QVBoxLayout(this);
    auto *intro =
        new QLabel(QStringLiteral("These documents had changes that were not saved when the editor ended:"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_list = new QListWidget(this);
    m_list->addItems(lines);
    m_list->setAccessibleName(QStringLiteral("Documents to recover"));
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(this);
    m_recover = buttons->addButton(QStringLiteral("&Recover"), QDialogButtonBox::AcceptRole);
    m_discard = buttons->addButton(QStringLiteral("&Discard"), QDialogButtonBox::DestructiveRole);
    // Enter therefore recovers rather than discards.
    m_recover->setDefault(true);
    layout->addWidget(buttons);
    // Both buttons are connected directly, because a button box emits neither accepted nor
    // rejected for a DestructiveRole button, and done() needs a different code for each choice.
    connect(m_recover, &QPushButton::clicked, this, [this] { done(RecoverAll); });
    connect(m_discard, &QPushButton::clicked, this, [this] { done(DiscardAll); });
    resize(560, 320);
}
