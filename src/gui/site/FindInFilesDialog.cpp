/*
 * Gathers what a search or replace through a folder's files needs, and leaves the work itself to
 * whoever receives its signals. The constructor fills the fields from SettingsStore, present()
 * puts in the caller's folder and selection and shows the window, and the two action buttons emit
 * their signals only when validate() passes. A receiver then reads the request through query(),
 * folder(), patterns() and the other accessors, which look at the widgets afresh on each call.
 * remember() writes the fields back to the same settings and reorders the drop-down lists to
 * match.
 */
#include "gui/site/FindInFilesDialog.h"

#include "core/dialogs/HistoryList.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/SettingsStore.h"
#include "gui/platform/Prompts.h"
#include "gui/platform/WindowButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDefaultTypes = QStringLiteral("*.html;*.htm;*.css;*.js;*.txt");

QComboBox *historyCombo(QWidget *parent, const QString &section)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list. Entries are added in
    // remember() instead, which also drops duplicates and limits the length.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(36);
    box->addItems(HistoryList::loadHistoryList(SettingsStore::instance(), section));
    // Filling an empty combo selects its first entry, so the selection is undone: the field starts
    // blank and the history stays in the drop-down.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

} // namespace

FindInFilesDialog::FindInFilesDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HTML Quendle! Find in Files"));
    // Only Close, as every other dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    WindowButtons::removeMinimizeMaximize(this);
    setModal(false);
    using namespace SettingKeys;
    const SettingsStore &store = SettingsStore::instance();
    m_what = historyCombo(this, FindWhatHistory);
    m_with = historyCombo(this, ReplaceWithHistory);
    m_folder = historyCombo(this, FolderHistory);
    m_types = new QComboBox(this);
    m_types->setEditable(true);
    // The first item added becomes the current one, so the types stored last time are what the
    // field shows.
    m_types->addItem(store.fetchSetting(FindInFiles, FileTypes, kDefaultTypes));
    // With "*.css" stored, the list is "*.css", the default set, "*"; with the default set stored,
    // it is not listed twice.
    if (m_types->itemText(0) != kDefaultTypes)
        m_types->addItem(kDefaultTypes);
    m_types->addItem(QStringLiteral("*"));
    auto *browse = new QPushButton(QStringLiteral("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &FindInFilesDialog::browse);
    m_case = new QCheckBox(QStringLiteral("Match &case"), this);
    m_word = new QCheckBox(QStringLiteral("Whole w&ord"), this);
    m_regex = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    m_subfolders = new QCheckBox(QStringLiteral("Include &subfolders"), this);
    m_case->setChecked(store.fetchBool(FindInFiles, MatchCase, false));
    m_word->setChecked(store.fetchBool(FindInFiles, WholeWord, false));
    m_regex->setChecked(store.fetchBool(FindInFiles, RegularExpression, false));
    m_subfolders->setChecked(store.fetchBool(FindInFiles, Subfolders, true));
    m_error = new QLabel(this);
    m_error->setStyleSheet(QStringLiteral("color: #c00000"));
    m_error->setWordWrap(true);
    m_error->hide();

    auto *form = new QFormLayout;
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    // The error sits under the pattern and takes no room while hidden.
    auto *whatField = new QVBoxLayout;
    whatField->setSpacing(2);
    whatField->addWidget(m_what);
    whatField->addWidget(m_error);
    form->addRow(label(QStringLiteral("Find &what:"), m_what), whatField);
    form->addRow(label(QStringLiteral("&Replace with:"), m_with), m_with);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    form->addRow(label(QStringLiteral("&In folder:"), m_folder), folderRow);
    form->addRow(label(QStringLiteral("File &types:"), m_types), m_types);
    auto *checks = new QVBoxLayout;
    for (QCheckBox *c : {m_case, m_word, m_regex, m_subfolders})
        checks->addWidget(c);
    form->addRow(QString(), checks);

    m_find = new QPushButton(QStringLiteral("&Find"), this);
    m_find->setDefault(true);
    auto *replace = new QPushButton(QStringLiteral("Replace &All..."), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    connect(m_find, &QPushButton::clicked, this, [this] {
        if (validate())
            Q_EMIT findRequested();
    });
    connect(replace, &QPushButton::clicked, this, [this] {
        if (validate())
            Q_EMIT replaceRequested();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(replace);
    buttons->addWidget(close);
    buttons->addStretch();

    auto *top = new QHBoxLayout(this);
    top->addLayout(form, 1);
    top->addLayout(buttons);
    // The error goes as the pattern is mended.
    connect(m_what, &QComboBox::editTextChanged, this, [this] {
        // Rechecks only while an error is showing, so a half-typed pattern is not marked wrong
        // before a button has been pressed.
        if (m_error->isVisible())
            validate();
    });
    // query() carries this switch, so toggling it can change whether the same text is a valid
    // pattern.
    connect(m_regex, &QCheckBox::toggled, this, [this] {
        if (m_error->isVisible())
            validate();
    });
}

void FindInFilesDialog::present(const QString &folderPath, const QString &selection)
{
    if (!folderPath.isEmpty())
        m_folder->setEditText(QDir::toNativeSeparators(folderPath));
    // The field holds a single line, so a selection that spans lines is ignored and the previous
    // pattern stays.
    if (!selection.isEmpty() && !selection.contains(QLatin1Char('\n')))
        m_what->setEditText(selection);
    show();
    raise();
    activateWindow();
    m_what->setFocus();
    m_what->lineEdit()->selectAll();
}

SiteSearch::Query FindInFilesDialog::query() const
{
    // The values are matched by position, and three of them are bools in a row: a swap would still
    // compile.
    return SiteSearch::Query{m_what->currentText(), m_case->isChecked(), m_word->isChecked(), m_regex->isChecked()};
}

QString FindInFilesDialog::replacement() const
{
    return m_with->currentText();
}

void FindInFilesDialog::setReplacement(const QString &text)
{
    m_with->setEditText(text);
}

QString FindInFilesDialog::folder() const
{
    return QDir::fromNativeSeparators(m_folder->currentText().trimmed());
}

QStringList FindInFilesDialog::patterns() const
{
    return SiteSearch::typePatterns(m_types->currentText());
}

bool FindInFilesDialog::subfolders() const
{
    return m_subfolders->isChecked();
}

// Checks the pattern first and the folder only once the pattern passes, since both report through
// the one label.
bool FindInFilesDialog::validate()
{
    const SiteSearch::Matcher m(query());
    QPalette p = m_what->palette();
    // The normal colour comes from the dialog's own palette, so a mended pattern loses its red.
    p.setColor(QPalette::Text, m.isValid() ? palette().color(QPalette::Text) : QColor(0xc0, 0, 0));
    m_what->lineEdit()->setPalette(p);
    m_error->setText(m.error());
    // Also hides a folder message left from an earlier check; the test below shows it again if it
    // still applies.
    m_error->setVisible(!m.isValid());
    if (!m.isValid())
        return false;
    // An empty field fails here too. A relative path is resolved against the current directory,
    // which MainFrame::load() sets to the application's directory.
    if (!QFileInfo(folder()).isDir()) {
        m_error->setText(QStringLiteral("The folder \"%1\" does not exist.").arg(folder()));
        m_error->show();
        return false;
    }
    return true;
}

void FindInFilesDialog::browse()
{
    FileDialogSpec spec;
    spec.title = QStringLiteral("Choose Folder");
    spec.folder = true;
    spec.directory = folder();
    if (const auto chosen = Prompts::current().fileName(this, spec))
        m_folder->setEditText(QDir::toNativeSeparators(*chosen));
}

void FindInFilesDialog::remember()
{
    using namespace SettingKeys;
    SettingsStore &store = SettingsStore::instance();
    const auto keep = [&store](QComboBox *box, const QString &section) {
        // Copied before the list changes, because removing the current item also changes the edit
        // text.
        const QString text = box->currentText();
        if (text.isEmpty())
            return;
        HistoryList::saveHistoryList(store, section, text);
        // An exact, case-sensitive match moves to the front rather than appearing twice: using "b"
        // in a, b, c gives b, a, c.
        const int at = box->findText(text);
        if (at >= 0)
            box->removeItem(at);
        box->insertItem(0, text);
        while (box->count() > 10)
            box->removeItem(box->count() - 1);
        box->setCurrentIndex(0);
    };
    keep(m_what, FindWhatHistory);
    keep(m_with, ReplaceWithHistory);
    keep(m_folder, FolderHistory);
    store.storeSetting(FindInFiles, FileTypes, m_types->currentText());
    store.storeBool(FindInFiles, MatchCase, m_case->isChecked());
    store.storeBool(FindInFiles, WholeWord, m_word->isChecked());
    store.storeBool(FindInFiles, RegularExpression, m_regex->isChecked());
    store.storeBool(FindInFiles, Subfolders, m_subfolders->isChecked());
}
