#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>

#include <optional>

class QWidget;

// Every message box and common dialog of the editor goes through here, so the
// answers can be scripted and the questions checked in tests.
struct MessageSpec {
    QString title;
    QString text; // may use CR LF as the editor's messages are written
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

struct FileDialogSpec {
    QString title;
    // Pairs of description and pattern, all separated by "|".
    QString filter;
    int filterIndex = 1;
    QString fileName;
    // Where the dialog starts; a relative fileName is taken in it.
    QString directory;
    bool mustExist = false;
    bool confirmOverwrite = false;
    bool save = false;
    bool folder = false; // choose a folder, not a file
};

struct TextInputSpec {
    QString title;
    QString label;
    QString text; // what the field starts with
};

struct FontDialogSpec {
    QFont initial;
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    virtual QMessageBox::StandardButton message(QWidget *parent, const MessageSpec &spec) = 0;
    // std::nullopt when the user cancelled: a distinct outcome, never an empty name.
    virtual std::optional<QString> fileName(QWidget *parent, const FileDialogSpec &spec) = 0;
    virtual std::optional<QFont> font(QWidget *parent, const FontDialogSpec &spec) = 0;
    // A line of text, such as a new file's name; std::nullopt when cancelled.
    virtual std::optional<QString> text(QWidget *parent, const TextInputSpec &spec) = 0;

    // A message with one Ok button: a warning, or another icon where the caller says so.
    void warn(QWidget *parent, const QString &title, const QString &text);
    void inform(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon);
    // A Yes/No question; true for Yes.
    bool askYesNo(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon);

    static Prompts &current();
    // Replaces the prompts in use (not owned); nullptr restores the real dialogs.
    static void setCurrent(Prompts *prompts);

    // How wide a window must be for the window manager to show its whole
    // title: the caption in a bold face plus room for the icon and buttons.
    static int widthForTitle(const QString &title);

    // Filters are kept as "|"-separated pairs; Qt wants "Description (patterns)" lines.
    static QStringList qtFilters(const QString &filter);
};

// The real dialogs.
class QtPrompts : public Prompts
{
public:
    QMessageBox::StandardButton message(QWidget *parent, const MessageSpec &spec) override;
    std::optional<QString> fileName(QWidget *parent, const FileDialogSpec &spec) override;
    std::optional<QFont> font(QWidget *parent, const FontDialogSpec &spec) override;
    std::optional<QString> text(QWidget *parent, const TextInputSpec &spec) override;
};
