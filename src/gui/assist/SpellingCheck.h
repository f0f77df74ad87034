#pragma once

#include "core/filetype/FileType.h"
#include "core/spelling/SpellingText.h"
#include "gui/assist/SpellingMarks.h"

#include <functional>

// One check of a page's spelling, run off the UI thread: the words it has,
// each looked up in the dictionary its language asks for.
namespace SpellingCheck {

struct Job {
    QString text; // the page, or for a part of it the text from `base` on
    int revision = 0;
    int first = 0; // the lines on screen; for a part, the part
    int last = 0;
    QString language;
    bool part = false;
    int base = 0;
    SpellingText::Checkpoint start;             // where the part's scan starts, at base
    FileType::Type type = FileType::Type::Html; // which text of it a reader sees
    int codeState = 0;                          // for a part of code, the lexer's state at base
    bool window = false;                        // the lines on screen and around them, not an edit; a page's scan
                                                // notes where it may be picked up again (checkpoints) as it goes
};

// Checks a part of a page (job.part) or all of it; canceled may stop a whole page's check early.
SpellingMarks::Outcome run(const Job &job, const std::function<bool()> &canceled);

} // namespace SpellingCheck
