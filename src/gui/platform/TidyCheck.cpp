#include "gui/platform/TidyCheck.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

namespace TidyCheck {
namespace {

Bool TIDY_CALL collect(TidyMessage message)
{
    auto *problems = static_cast<QVector<PageProblems::Problem> *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const TidyReportLevel level = tidyGetMessageLevel(message);
    if (level != TidyWarning && level != TidyError && level != TidyAccess && level != TidyBadDocument)
        return no; // summaries and informational notes are not problems of the page
    PageProblems::Problem p;
    p.line = tidyGetMessageLine(message);
    p.column = tidyGetMessageColumn(message);
    p.kind = (level == TidyError || level == TidyBadDocument) ? PageProblems::Kind::Error : PageProblems::Kind::Warning;
    p.message = QString::fromUtf8(tidyGetMessage(message)).trimmed();
    problems->append(p);
    return no; // nothing is printed
}

} // namespace

Result run(const QString &text)
{
    Result result;
    TidyDoc doc = tidyCreate();
    if (!doc) {
        result.failure = QStringLiteral("The checker could not be started.");
        return result;
    }
    tidySetAppData(doc, &result.problems);
    tidySetMessageCallback(doc, collect);
    tidySetCharEncoding(doc, "utf8");
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetInt(doc, TidyShowErrors, 1000000);
    tidyOptSetBool(doc, TidyQuiet, yes);
    // A tab is one column, as the editor counts them.
    tidyOptSetInt(doc, TidyTabSize, 1);
    TidyBuffer input;
    tidyBufInit(&input);
    const QByteArray bytes = text.toUtf8();
    tidyBufAttach(&input, reinterpret_cast<byte *>(const_cast<char *>(bytes.constData())), uint(bytes.size()));
    int status = tidyParseBuffer(doc, &input);
    // The passes the tidy program runs: cleaning finds what parsing alone does
    // not (empty elements, what HTML5 no longer allows); its output is dropped.
    if (status >= 0)
        status = tidyCleanAndRepair(doc);
    if (status >= 0)
        tidyRunDiagnostics(doc);
    else if (result.problems.isEmpty())
        result.failure = QStringLiteral("The page could not be read as markup.");
    tidyBufDetach(&input);
    tidyRelease(doc);
    PageProblems::sortByPosition(result.problems);
    return result;
}

} // namespace TidyCheck
