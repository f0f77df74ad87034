#pragma once
// Measuring helpers shared by the benchmark sections, and the sections themselves.

#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

double median(QVector<double> v);
double timeMs(const std::function<void()> &f);
double cpuMs(const std::function<void()> &f);
double threadCpuMs(const std::function<void()> &f);
// Lets queued work, painting and timers of zero run.
void settle();
QString bigHtml(int chars = 1000000);
long peakRssKb();
QString proseHtml(int chars = 1000000);
double sinceProcessStart();
void print(const char *name, double ms, const char *target);
int startupChild(bool baseline);
void startup(const QString &self);

// Each takes the 1,000,000-character page and a scratch folder.
void benchLoad(const QString &html, const QTemporaryDir &dir);
void benchTags(const QString &html, const QTemporaryDir &dir);
void benchFiles(const QString &html, const QTemporaryDir &dir);
void benchFind(const QString &html, const QTemporaryDir &dir);
void benchJournal(const QString &html, const QTemporaryDir &dir);
void benchKeys(const QString &html, const QTemporaryDir &dir);
void benchFolding(const QString &html, const QTemporaryDir &dir);
void benchAssist(const QString &html, const QTemporaryDir &dir);
void benchSpelling(const QString &html, const QTemporaryDir &dir);
void benchSite(const QString &html, const QTemporaryDir &dir);
void benchCheck(const QString &html, const QTemporaryDir &dir);
void benchSettings(const QString &html, const QTemporaryDir &dir);
