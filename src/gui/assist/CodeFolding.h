#pragma once

#include "core/markup/Folding.h"
#include "gui/editor/EditorExtension.h"

#include <QHash>
#include <QTimer>
#include <QVector>

// Folds pieces of the document to their first line: a marker in the gutter
// beside each line that starts a region (found in a bounded stretch from the
// top of the screen, after the view moves or typing pauses), a click or the
// commands to fold and unfold, a framed "…" after a folded line.  The text
// keeps what is hidden; a caret that goes into a fold opens it.
class CodeFolding : public EditorExtension
{
    Q_OBJECT
public:
    explicit CodeFolding(HtmlEditor *editor);

    // The innermost region at the caret that is not folded yet.
    void fold();
    // The innermost fold at the caret.
    void unfold();
    void foldAll();
    void unfoldAll();
    QVector<Folding::Region> folds() const;

    int gutterColumnWidth() const override;
    void paintGutter(QPainter &painter, const QRect &cell, int line) override;
    bool gutterPressed(int line) override;
    void paint(QPainter &painter, int first, int last) override;
    QString toolTip(int offset) override;

protected:
    bool fitsType(FileType::Type type) const override { return type != FileType::Type::PlainText; }
    void enabledChanged(bool on) override;
    void fileTypeChanged() override;

private:
    void contentsChanged(int at, int removed, int added);
    void caretMoved();
    void findMarkers();
    void addFolds(const QVector<Folding::Region> &regions);
    void apply();

    QVector<Folding::Fold> m_folds;
    // Each fold's first and last line, as of the last apply(): lines change only with line breaks, which apply again.
    QVector<QPair<int, int>> m_lines;
    QHash<int, int> m_foldOnLine;          // first line -> index in m_folds
    QHash<int, Folding::Region> m_markers; // by the line each region starts on
    QTimer m_markerTimer;
    int m_lineCount = 0;
    int m_markerLines = 0; // the line count the markers were found with
    int m_scannedTop = -1; // the stretch the markers were found in, -1 after an edit
    int m_scannedBottom = -1;
};
