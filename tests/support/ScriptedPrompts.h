/*
 * Stands in for the program's prompts so that tests run without a person answering. Construction
 * makes the object current, code under test then asks through the Prompts interface, and each
 * question is logged before an answer is taken from the queue for its kind. Answers are used first
 * in, first out, so a test queues them before triggering the command.
 */
#pragma once

#include "gui/platform/Prompts.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariant>

#include <deque>
#include <functional>

// Answers prompts from a script and records every question asked.
class ScriptedPrompts : public Prompts
{
public:
    // Only the spec that belongs to the kind is filled in; font and text questions record their
    // kind alone.
    struct Asked {
        QString kind; // "message", "file", "font" or "text"
        MessageSpec message;
        FileDialogSpec file;
    };

    ScriptedPrompts() { Prompts::setCurrent(this); }
    // Clears the current prompts whoever set them, so two of these must not overlap in lifetime.
    ~ScriptedPrompts() override { Prompts::setCurrent(nullptr); }

    void answerMessage(QMessageBox::StandardButton b) { m_messages.push_back(b); }
    void answerFile(const std::optional<QString> &name) { m_files.push_back(name); }
    void answerFont(const std::optional<QFont> &font) { m_fonts.push_back(font); }
    void answerText(const std::optional<QString> &text) { m_texts.push_back(text); }

    QMessageBox::StandardButton message(QWidget *, const MessageSpec &spec) override
    {
        asked.append({QStringLiteral("message"), spec, {}});
        // Runs before the queue is looked at, so the callback can still queue the answer to this
        // very message.
        if (onMessage)
            onMessage(spec);
        if (m_messages.empty())
            return QMessageBox::Ok;
        const auto b = m_messages.front();
        m_messages.pop_front();
        return b;
    }
    std::optional<QString> fileName(QWidget *, const FileDialogSpec &spec) override
    {
        asked.append({QStringLiteral("file"), {}, spec});
        // An empty queue gives the same result as a queued nullopt: no file chosen.
        if (m_files.empty())
            return std::nullopt;
        const auto f = m_files.front();
        m_files.pop_front();
        return f;
    }
    std::optional<QFont> font(QWidget *, const FontDialogSpec &) override
    {
        asked.append({QStringLiteral("font"), {}, {}});
        if (m_fonts.empty())
            return std::nullopt;
        const auto f = m_fonts.front();
        m_fonts.pop_front();
        return f;
    }

    std::optional<QString> text(QWidget *, const TextInputSpec &) override
    {
        asked.append({QStringLiteral("text"), {}, {}});
        if (m_texts.empty())
            return std::nullopt;
        const auto t = m_texts.front();
        m_texts.pop_front();
        return t;
    }

    QList<Asked> asked;
    // Called as each message is asked, to look at the program at that moment.
    std::function<void(const MessageSpec &)> onMessage;

private:
    std::deque<QMessageBox::StandardButton> m_messages;
    std::deque<std::optional<QString>> m_files;
    std::deque<std::optional<QFont>> m_fonts;
    std::deque<std::optional<QString>> m_texts;
};
