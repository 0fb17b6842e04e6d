/*
 * Checks that a reveal request falls back to opening the file's folder, using a Workspace whose
 * open records each URL and starts no program.
 */
#include "platform/Workspace.h"
#include "tests/platform/WaitFor.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// The base class's reveal, with only the calls it makes recorded.
class RecordingWorkspace : public Workspace {
public:
    Applications runningApplications() const override { return {}; }
    QStringList applicationPaths(const QString&) const override { return {}; }
    std::optional<WorkspaceError> openApplication(const QString&, bool) override { return std::nullopt; }
    bool open(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

TEST(WorkspaceRevealTest, WithoutAFileManagerServiceTheContainingFolderOpens) {
    RecordingWorkspace workspace;
    workspace.revealInFileManager("/tmp/some folder/Picture.png");
    // The fallback may come after the call has returned, so the event loop runs until a URL is
    // recorded.
    ASSERT_TRUE(waitFor([&] { return !workspace.opened.isEmpty(); }));
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl::fromLocalFile("/tmp/some folder")});
}

} // namespace
