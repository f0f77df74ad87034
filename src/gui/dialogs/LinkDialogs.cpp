/*
 * Builds the dialogs that turn a URL or anchor name, and the selected text, into markup. A derived
 * constructor lays out its fields, adds the buttons and centres itself; fill may then preset the
 * fields before ask is called. Clicking Ok runs the derived ok(), which saves a non-empty URL or
 * name to its history, has LinkMarkup build the text and passes it to insert. insert keeps the
 * text and accepts, so ask can return it once exec ends.
 */
#include "gui/dialogs/LinkDialogs.h"

#include "core/Version.h"
#include "core/dialogs/HistoryList.h"
#include "core/dialogs/LinkMarkup.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "gui/dialogs/DialogSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace DialogSupport;

LinkDialogBase::LinkDialogBase(const QString &selection, bool uppercase, QWidget *frame)
    : QDialog(frame), m_selection(selection), m_uppercase(uppercase)
{
}

void LinkDialogBase::addButtons(int okLeft, int cancelLeft, int top, int width, const QString &cancelName)
{
    m_ok = button(this, QStringLiteral("&Ok"), okLeft, top, width, 330);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    m_cancel = button(this, QStringLiteral("&Cancel"), cancelLeft, top, width, 330);
    m_cancel->setObjectName(cancelName);
    // The lambda calls the virtual ok() at click time, so the derived dialog's version runs
    // although the connection is made in the base class.
    connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QComboBox *LinkDialogBase::historyCombo(const QString &name, const QString &readSection, int left, int top, int width,
                                        int height)
{
    auto *combo = editableCombo(this, name);
    place(combo, left, top, width, height);
    // Adding items to an empty combo box selects the first one. The index and the text are
    // therefore cleared afterwards, so the field opens blank with the history only in its list.
    combo->addItems(HistoryList::loadHistoryList(SettingsStore::instance(), readSection));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

void LinkDialogBase::insert(const QString &markup)
{
    // Stored before accept, because ask reads it as soon as exec returns.
    m_markup = markup;
    accept();
}

std::optional<QString> LinkDialogBase::ask()
{
    // A cancelled dialog gives nullopt, which the caller can tell apart from an accepted result
    // that is an empty string.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_markup;
}

HyperlinkDialog::HyperlinkDialog(const QString &selection, bool uppercase, QWidget *frame)
    : LinkDialogBase(selection, uppercase, frame)
{
    setObjectName(QStringLiteral("frmHyperlink"));
    setupFixed(this, Product::Name + QStringLiteral(" Remote Hyperlink"), 5265, 1170);
    QLabel *url = boldLabel(this, QStringLiteral("URL:"), 105, 210, 645, 225);
    m_link = historyCombo(QStringLiteral("cboLink"), SettingKeys::RemoteHyperlinks, 630, 210, 4530, 315);
    labelFor(url, m_link);
    QLabel *target = boldLabel(this, QStringLiteral("Target:"), 105, 735, 750, 225);
    m_target = editableCombo(this, QStringLiteral("cboTarget"));
    labelFor(target, m_target);
    // The target list is fixed and typed targets are not remembered. As in historyCombo, the
    // selection that addItems makes is cleared, so an untouched field passes an empty target to
    // LinkMarkup.
    m_target->addItems(
        {QStringLiteral("_top"), QStringLiteral("_parent"), QStringLiteral("_blank"), QStringLiteral("_self")});
    m_target->setCurrentIndex(-1);
    m_target->setEditText(QString());
    place(m_target, 840, 735, 1485, 315);
    addButtons(2940, 4095, 735, 1065, QStringLiteral("cmdCancel"));
    // Comes last because centerOverFrame runs growToFit, which measures and moves the controls
    // that exist at that moment; one added later would be neither widened nor shifted.
    centerOverFrame(this, frame);
}

void HyperlinkDialog::ok()
{
    const QString url = m_link->currentText();
    // An empty URL is kept out of the history, but the markup is still built and the dialog still
    // accepts.
    if (!url.isEmpty())
        HistoryList::saveHistoryList(SettingsStore::instance(), SettingKeys::RemoteHyperlinks, url);
    insert(LinkMarkup::hyperlink(url, m_target->currentText(), m_selection, m_uppercase));
}

ImageDialog::ImageDialog(const QString &selection, bool uppercase, QWidget *frame)
    : LinkDialogBase(selection, uppercase, frame)
{
    setObjectName(QStringLiteral("frmImage"));
    setupFixed(this, Product::Name + QStringLiteral(" Inline Image"), 5655, 1725);
    QLabel *url = boldLabel(this, QStringLiteral("URL:"), 105, 210, 540, 225);
    m_image = historyCombo(QStringLiteral("cboImage"), SettingKeys::InlineImages, 630, 210, 4950, 315);
    labelFor(url, m_image);
    QLabel *alt = boldLabel(this, QStringLiteral("Alternate Text:"), 105, 735, 1380, 225);
    m_text = new QLineEdit(this);
    labelFor(alt, m_text);
    m_text->setObjectName(QStringLiteral("txtText"));
    place(m_text, 1470, 735, 4110, 330);
    QLabel *alignment = boldLabel(this, QStringLiteral("Alignment:"), 105, 1260, 960, 330);
    m_align = new QComboBox(this);
    labelFor(alignment, m_align);
    m_align->setObjectName(QStringLiteral("cmbAlign"));
    m_align->addItems({QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center")});
    // This box cannot be typed in, so index -1 is its only way to say "no alignment":
    // currentText() is then empty when ok() passes it on.
    m_align->setCurrentIndex(-1);
    place(m_align, 1050, 1260, 1380, 315);
    addButtons(3150, 4410, 1260, 1170, QStringLiteral("cmdCancel"));
    centerOverFrame(this, frame);
}

void ImageDialog::ok()
{
    const QString url = m_image->currentText();
    if (!url.isEmpty())
        HistoryList::saveHistoryList(SettingsStore::instance(), SettingKeys::InlineImages, url);
    insert(LinkMarkup::image(url, m_text->text(), m_align->currentText(), m_selection, m_uppercase));
}

AnchorDialog::AnchorDialog(Kind kind, const QString &selection, bool uppercase, QWidget *frame)
    : LinkDialogBase(selection, uppercase, frame), m_kind(kind)
{
    // One class serves both dialogs: the kind picks the object names, caption, size and history
    // here, and the markup function in ok().
    const bool local = kind == Local;
    setObjectName(local ? QStringLiteral("frmLocal") : QStringLiteral("frmTarget"));
    setupFixed(this,
               local ? Product::Name + QStringLiteral(" Local Hyperlink.") : Product::Name + QStringLiteral(" Target."),
               local ? 3825 : 3750, local ? 1125 : 1185);
    QLabel *label = boldLabel(this, QStringLiteral("Target Name:"), 105, 210, 1170, 225);
    // Local names are loaded with LocalHyperlinksRead and saved in ok() with LocalHyperlinksWrite,
    // while targets use a single key for both. Keep the two places in step when changing a key.
    m_name = historyCombo(local ? QStringLiteral("cboLocal") : QStringLiteral("cboTarget"),
                          local ? SettingKeys::LocalHyperlinksRead : SettingKeys::Targets, 1365, 210, 2325, 315);
    labelFor(label, m_name);
    addButtons(1470, 2625, 735, 1065, QStringLiteral("Cancel"));
    centerOverFrame(this, frame);
}

void AnchorDialog::ok()
{
    const QString name = m_name->currentText();
    const bool local = m_kind == Local;
    if (!name.isEmpty())
        HistoryList::saveHistoryList(SettingsStore::instance(),
                                     local ? SettingKeys::LocalHyperlinksWrite : SettingKeys::Targets, name);
    const QString selection = m_selection;
    insert(local ? LinkMarkup::localHyperlink(name, m_selection, m_uppercase)
                 : LinkMarkup::target(name, m_selection, m_uppercase));
}

// Call it after construction and before ask, since the constructor leaves both fields blank.
void HyperlinkDialog::fill(const QString &url, const QString &target)
{
    m_link->setEditText(url);
    m_target->setEditText(target);
    // Typing replaces the old URL, as Find's text is replaced.
    m_link->lineEdit()->selectAll();
}

void ImageDialog::fill(const QString &url, const QString &altText, const QString &align)
{
    m_image->setEditText(url);
    m_image->lineEdit()->selectAll();
    m_text->setText(altText);
    // MatchFixedString ignores case, so a tag's "LEFT" selects "left" at index 0. A value not in
    // the list, such as "middle", gives -1 and leaves the alignment empty.
    m_align->setCurrentIndex(m_align->findText(align, Qt::MatchFixedString));
}

void AnchorDialog::fill(const QString &name)
{
    // Sets only the edit text, so a name that is not in the history is shown as well.
    m_name->setEditText(name);
    m_name->lineEdit()->selectAll();
}
