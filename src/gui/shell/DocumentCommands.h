#pragma once

#include "core/help/Tips.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class DocumentWindow;
class MainFrame;
class QPrinter;

// The commands that act on the active document through dialogs, the editor's
// selection or the printer.  The frame dispatches to them; they report to the
// user through the prompts and never build markup themselves.
class DocumentCommands
{
public:
    explicit DocumentCommands(MainFrame &frame) : m_frame(frame) {}

    void runTagRow(DocumentWindow *doc, int row);
    void runEditCommand(DocumentWindow *doc, int index);
    void updateEditMenu(DocumentWindow *doc);
    void showFindDialog();
    void showLinkDialog(int index);
    void showColorDialog();
    void screenFontCommand();
    void showTips();
    void showAbout();
    void showHelp(int command);
    void printActiveDocument();

    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(const PrinterFactory &factory) { m_printerFactory = factory; }

private:
    MainFrame &m_frame;
    PrinterFactory m_printerFactory;
    Tips::Generator m_tips;
    // The font dialog keeps the bold and italic it last returned.
    bool m_fontDialogBold = false;
    bool m_fontDialogItalic = false;
    QPointer<QWidget> m_helpViewer;
};
