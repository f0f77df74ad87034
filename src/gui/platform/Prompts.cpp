/*
 * Puts questions to the user through one replaceable object. Callers reach it by
 * Prompts::current(), which gives the object set with setCurrent() or else the Qt dialogs. The
 * warning, information and yes/no helpers only fill a MessageSpec and pass it to the virtual
 * message(), so a replacement sees those too. QtPrompts turns each spec into a modal Qt dialog and
 * reports a cancelled file, font or text dialog as std::nullopt.
 */
#include "gui/platform/Prompts.h"

#include "gui/platform/WindowButtons.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>

namespace {
// Not owned: whoever sets it must call setCurrent(nullptr) before destroying it, or current()
// would return a dangling reference.
Prompts *g_current = nullptr;
}

Prompts &Prompts::current()
{
    static QtPrompts real;
    return g_current ? *g_current : real;
}

void Prompts::setCurrent(Prompts *prompts)
{
    g_current = prompts;
}

void Prompts::warn(QWidget *parent, const QString &title, const QString &text)
{
    inform(parent, title, text, QMessageBox::Warning);
}

void Prompts::inform(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    MessageSpec spec;
    spec.title = title;
    spec.text = text;
    spec.icon = icon;
    spec.buttons = QMessageBox::Ok;
    message(parent, spec);
}

bool Prompts::askYesNo(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    MessageSpec spec;
    spec.title = title;
    spec.text = text;
    spec.icon = icon;
    spec.buttons = QMessageBox::Yes | QMessageBox::No;
    return message(parent, spec) == QMessageBox::Yes;
}

int Prompts::widthForTitle(const QString &title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Four places, each one and a half times the font's height: a bold height of 20 gives 120, and
    // with the 24 spare pixels 144 beyond the text.
    const int buttons = 4 * QFontMetrics(bold).height() * 3 / 2; // icon, minimise, maximise, close
    return QFontMetrics(bold).horizontalAdvance(title) + buttons + 24;
}

QStringList Prompts::qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes two parts at a time, so a last description without a pattern is left out.
    // "Pages|*.htm;*.html" gives "Pages (*.htm *.html)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QStringLiteral(" (") + patterns + QLatin1Char(')');
        // A description that already ends with its own patterns is shown once.
        out << (parts.at(i).endsWith(shown) ? parts.at(i) : parts.at(i) + shown);
    }
    return out;
}

QMessageBox::StandardButton QtPrompts::message(QWidget *parent, const MessageSpec &spec)
{
    QString text = spec.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(spec.icon, spec.title, text, spec.buttons, parent);
    // A message box is never narrower than its title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(spec.title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    WindowButtons::removeMinimizeMaximize(&box);
    return QMessageBox::StandardButton(box.exec());
}

std::optional<QString> QtPrompts::fileName(QWidget *parent, const FileDialogSpec &spec)
{
    QFileDialog dialog(parent, spec.title);
    const QStringList filters = qtFilters(spec.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; a value outside the list leaves the dialog's own choice of
    // filter.
    if (spec.filterIndex >= 1 && spec.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(spec.filterIndex - 1));
    dialog.setAcceptMode(spec.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // folder is tested first, so it wins over save; mustExist matters only when opening a file.
    dialog.setFileMode(spec.folder ? QFileDialog::Directory
                       : spec.save ? QFileDialog::AnyFile
                                   : (spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    dialog.setOption(QFileDialog::ShowDirsOnly, spec.folder);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !spec.confirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!spec.directory.isEmpty())
        dialog.setDirectory(spec.directory);
    // With the directory "/srv/site", "a.htm" is selected as "/srv/site/a.htm"; an absolute name
    // is used as it stands.
    if (!spec.fileName.isEmpty())
        dialog.selectFile(spec.directory.isEmpty() || QDir::isAbsolutePath(spec.fileName)
                              ? spec.fileName
                              : QDir(spec.directory).filePath(spec.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::text(QWidget *parent, const TextInputSpec &spec)
{
    // Tells an empty line that was confirmed from a cancelled dialog, as getText() returns an
    // empty string for both.
    bool ok = false;
    const QString entered = QInputDialog::getText(parent, spec.title, spec.label, QLineEdit::Normal, spec.text, &ok);
    if (!ok)
        return std::nullopt;
    return entered;
}

std::optional<QFont> QtPrompts::font(QWidget *parent, const FontDialogSpec &spec)
{
    bool ok = false;
    // On cancel getFont() still returns a font, the initial one, so only ok shows that nothing was
    // chosen.
    const QFont chosen = QFontDialog::getFont(&ok, spec.initial, parent);
    if (!ok)
        return std::nullopt;
    return chosen;
}
