#pragma once

#include <functional>

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

// Per-user store of short text values under (section, key).
//
// Names compare without regard to case, keys keep the order in which they were
// first written, and an empty value is distinct from an absent one.  Every
// store writes the whole file atomically (temporary file + rename) under a lock
// file, re-reading first, so two running editors never lose each other's writes.
class SettingsStore
{
public:
    using Entry = QPair<QString, QString>;

    explicit SettingsStore(const QString &filePath);
    // Writes changes the disk refused so far, if it now can.
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The store under the user's configuration directory.
    static SettingsStore &instance();
    // Points instance() at another file; for tests and alternative profiles.
    static void setInstancePath(const QString &filePath);

    QString fetchSetting(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // Returns false when the value could not be written to disk; the value is
    // still remembered for the rest of this run.
    bool storeSetting(const QString &section, const QString &key, const QString &value);
    QVector<Entry> fetchSection(const QString &section) const;

    // Reads a stored boolean: "True"/"False" in any letter case; anything else
    // gives the default.
    bool fetchBool(const QString &section, const QString &key, bool defaultValue) const;
    bool storeBool(const QString &section, const QString &key, bool value);

    QString filePath() const { return m_path; }

    // Told once per store when a change could not be written to disk (the
    // value is still kept for this run), with the reason in words.
    using ProblemHandler = std::function<void(const QString &reason)>;
    static void setProblemHandler(const ProblemHandler &handler);

    // Serialisation, exposed for tests of the file format.
    struct Section {
        QString name;
        QVector<Entry> entries;
        // Position of each key in entries, by its case-folded name, so reading
        // and writing stay linear however large the section grows.
        QHash<QString, qsizetype> keyIndex;
    };
    static QVector<Section> parse(const QByteArray &data);
    static QByteArray serialise(const QVector<Section> &sections);

private:
    void reloadIfChanged() const;
    bool writeUnsaved(int waitMs, bool report);
    static void apply(QVector<Section> &sections, const QString &section, const QString &key, const QString &value);

    QString m_path;
    mutable QVector<Section> m_sections;
    mutable QDateTime m_loadedStamp;
    mutable qint64 m_loadedSize = -1;
    mutable bool m_loaded = false;
    bool m_problemReported = false;
    struct Unsaved {
        QString section;
        QString key;
        QString value;
    };
    // Written again with the next change that reaches the disk, or at the end.
    QVector<Unsaved> m_unsaved;
};
