#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The four dialogs behind HTML > Hyperlink.  Each is made for one opening:
// placed over the frame, its URL or name list filled from its history, and on
// Ok it gives the markup that replaces the selection it was given, in that
// document's tag case.  It never touches the editor itself.
class LinkDialogBase : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog; the markup to put in place of the selection, or nothing when cancelled.
    std::optional<QString> ask();
    QString markup() const { return m_markup; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    LinkDialogBase(const QString &selection, bool uppercase, QWidget *frame);
    void addButtons(int okLeft, int cancelLeft, int top, int width, const QString &cancelName);
    QComboBox *historyCombo(const QString &name, const QString &readSection, int left, int top, int width, int height);
    // Keeps the markup and closes.
    void insert(const QString &markup);
    virtual void ok() = 0;

    QString m_selection;
    bool m_uppercase;
    QString m_markup;

private:
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

class HyperlinkDialog : public LinkDialogBase
{
    Q_OBJECT
public:
    HyperlinkDialog(const QString &selection, bool uppercase, QWidget *frame);
    QComboBox *linkCombo() const { return m_link; }
    // Edit Tag: the fields as the tag has them.
    void fill(const QString &url, const QString &target);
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
    ImageDialog(const QString &selection, bool uppercase, QWidget *frame);
    QComboBox *imageCombo() const { return m_image; }
    QLineEdit *altTextEdit() const { return m_text; }
    QComboBox *alignCombo() const { return m_align; }
    void fill(const QString &url, const QString &altText, const QString &align);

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
    AnchorDialog(Kind kind, const QString &selection, bool uppercase, QWidget *frame);
    QComboBox *nameCombo() const { return m_name; }
    void fill(const QString &name);

protected:
    void ok() override;

private:
    Kind m_kind;
    QComboBox *m_name;
};
