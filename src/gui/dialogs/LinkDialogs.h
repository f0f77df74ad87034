#pragma once

#include <QDialog>

class HtmlEditor;
class QComboBox;
class QLineEdit;
class QPushButton;

// The four dialogs behind HTML > Hyperlink.  Each is made for one opening:
// placed over the frame, its URL or name list filled from its history, and on
// Ok it replaces the selection of the editor it was given, in that
// document's tag case.
class LinkDialogBase : public QDialog
{
    Q_OBJECT
public:
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    LinkDialogBase(HtmlEditor *editor, bool uppercase, QWidget *frame);
    void addButtons(int okLeft, int cancelLeft, int top, int width, const QString &cancelName);
    QComboBox *historyCombo(const QString &name, const QString &readSection, int left, int top, int width,
                            int height);
    // Replaces the selection and closes.
    void insert(const QString &markup);
    virtual void ok() = 0;

    HtmlEditor *m_editor;
    bool m_uppercase;

private:
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

class HyperlinkDialog : public LinkDialogBase
{
    Q_OBJECT
public:
    HyperlinkDialog(HtmlEditor *editor, bool uppercase, QWidget *frame);
    QComboBox *linkCombo() const { return m_link; }
    QComboBox *targetCombo() const { return m_target; }

protected:
    void ok() override;

private:
    QComboBox *m_link;
    QComboBox *m_target;
};

class ImageDialog : public LinkDialogBase
{
    Q_OBJECT
public:
    ImageDialog(HtmlEditor *editor, bool uppercase, QWidget *frame);
    QComboBox *imageCombo() const { return m_image; }
    QLineEdit *altTextEdit() const { return m_text; }
    QComboBox *alignCombo() const { return m_align; }

protected:
    void ok() override;

private:
    QComboBox *m_image;
    QLineEdit *m_text;
    QComboBox *m_align;
};

// frmLocal (a link to a named anchor) and frmTarget (the anchor itself).
class AnchorDialog : public LinkDialogBase
{
    Q_OBJECT
public:
    enum Kind { Local, Target };
    AnchorDialog(Kind kind, HtmlEditor *editor, bool uppercase, QWidget *frame);
    QComboBox *nameCombo() const { return m_name; }

protected:
    void ok() override;

private:
    Kind m_kind;
    QComboBox *m_name;
};
