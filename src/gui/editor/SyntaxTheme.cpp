/*
 * Builds one table of text formats from a palette, indexed by markup kind, which SyntaxColorizer
 * looks up for each span it colours.
 */
#include "gui/editor/SyntaxTheme.h"

#include <QPalette>

SyntaxTheme SyntaxTheme::forPalette(const QPalette &palette)
{
    using K = HtmlLexer::Kind;
    SyntaxTheme t;
    t.dark = palette.color(QPalette::Window).lightness() < 128;
    struct Pair {
        K kind;
        const char *light;
        const char *dark;
    };
    static const Pair colours[] = {
        {K::Tag, "#1f4fa3", "#82b4ff"},         {K::Attribute, "#94450a", "#f2b36f"},
        {K::Value, "#1c7a2c", "#9fdc8c"},       {K::Comment, "#6e6e6e", "#9a9a9a"},
        {K::Reference, "#a0248c", "#eb9ee3"},   {K::Declaration, "#6a43a8", "#c2aaff"},
        {K::CodeString, "#1c7a2c", "#9fdc8c"},  {K::CodeComment, "#6e6e6e", "#9a9a9a"},
        {K::CodeKeyword, "#1f4fa3", "#82b4ff"}, {K::Style, "#3b5a6e", "#a8c8dc"},
    };
    // Only the foreground is set; a kind absent from the table keeps an empty format, which
    // SyntaxColorizer::colour skips, so its text stays plain.
    for (const Pair &p : colours)
        t.formats[int(p.kind)].setForeground(QColor(QLatin1String(t.dark ? p.dark : p.light)));
    t.matchBackground = QColor(QLatin1String(t.dark ? "#5c4b12" : "#ffe37a"));
    return t;
}
