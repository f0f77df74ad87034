#include "core/filetype/FileType.h"

#include <QtTest>

using FileType::Type;
Q_DECLARE_METATYPE(FileType::Type)

class TestFileType : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detect_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Type>("type");
        const auto row = [](const char *tag, const char *name, const char *text, Type type) {
            QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(text) << type;
        };
        // The name settles it, whatever the text.
        row("html", "index.html", "plain words", Type::Html);
        row("htm in capitals", "INDEX.HTM", "", Type::Html);
        row("xhtml is HTML, not XML", "page.xhtml", "<?xml version='1.0'?>", Type::Html);
        row("shtml", "page.shtml", "", Type::Html);
        row("php", "index.php", "<p>x</p>", Type::Php);
        row("phtml", "view.phtml", "", Type::Php);
        row("css", "basic.css", "<p>", Type::Css);
        row("js", "api.js", "", Type::JavaScript);
        row("mjs", "mod.mjs", "", Type::JavaScript);
        row("cjs", "mod.cjs", "", Type::JavaScript);
        row("json is not JavaScript", "package.json", "", Type::Json);
        row("svg", "logo.svg", "", Type::Xml);
        row("xml", "feed.xml", "", Type::Xml);
        row("txt stays text", "notes.txt", "<!DOCTYPE html>", Type::PlainText);
        // A name that says nothing: the content does.
        row("no extension, a page", "README", "\n  <!DOCTYPE html><html>", Type::Html);
        row("no extension, php", "template", "<?php echo 1; ?>", Type::Php);
        row("unknown extension, xml", "data.qqq", "<?xml version=\"1.0\"?><root/>", Type::Xml);
        row("xhtml by content", "page.qqq", "<?xml version=\"1.0\"?>\n<html xmlns=\"x\">", Type::Html);
        row("svg by content", "drawing", "<svg viewBox=\"0 0 1 1\"></svg>", Type::Xml);
        row("nothing settles it", "LICENSE", "Permission is hereby granted", Type::PlainText);
        row("empty", "", "", Type::PlainText);
    }
    void detect()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(Type, type);
        QCOMPARE(FileType::name(FileType::detect(name, text)), FileType::name(type));
    }
};

QTEST_GUILESS_MAIN(TestFileType)
#include "tst_FileType.moc"
