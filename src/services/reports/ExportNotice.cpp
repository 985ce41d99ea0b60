/*
 * Awaits one export and turns its result into at most one notice, testing cancelled, then failed,
 * then no file, so the success notice is reached only with a path.
 */
#include "ExportNotice.h"

#include <QDir>
#include <QFileInfo>

QCoro::Task<void> exportAndTell(UiPrompts &prompts, QCoro::Task<ExportResult> exporting)
{
    const ExportResult result = co_await std::move(exporting);
    if (result.cancelled) {
        prompts.notice({QStringLiteral("Export stopped; nothing was saved"), Severity::Information});
        co_return;
    }
    if (!result.ok()) {
        prompts.notice({QStringLiteral("Nothing was saved: %1").arg(result.error), Severity::Error});
        co_return;
    }
    if (result.filePath.isEmpty())
        co_return;
    const QString path = QDir::toNativeSeparators(result.filePath);
    // The folder action keeps Qt's separators; only the displayed text uses the native ones.
    prompts.notice({QStringLiteral("Saved %1").arg(path), Severity::Success, NoticeKind::Replace,
                    {NoticeAction::Kind::OpenFolder, QFileInfo(result.filePath).absolutePath()}});
}
