// The help window's socket takes requests from programs of its own user only:
// a request from another user's program is dropped unanswered and never
// reaches the window.
#include "HelpServer.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTest>

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class HelpServerTest : public ::testing::Test {
protected:
    // What a start gets back for one request line; empty when the window
    // dropped the connection without an answer.
    std::string ask(const std::string& socketPath, const std::string& line)
    {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(socketPath));
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 5000));
        socket.write((line + "\n").c_str());
        QByteArray reply;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                reply += socket.readAll();
                return socket.state() == QLocalSocket::UnconnectedState;
            },
            5000));
        return (reply + socket.readAll()).toStdString();
    }

    int argc_ = 1;
    char* argv_[2] = { const_cast<char*>("help-server-test"), nullptr };
    QCoreApplication app_{ argc_, argv_ };
    tavrel::test::ScratchFolder scratch_{"help-server"};
};

TEST_F(HelpServerTest, ARequestFromAnotherUsersProgramIsDroppedUnanswered)
{
    struct Row {
        const char* name;
        std::optional<unsigned> peer;
        std::string reply;
    };
    const Row rows[] = {
        { "this user's program", ::getuid(), "ok\n" },
        { "another user's program", ::getuid() + 1, "" },
        { "a program the system does not name", std::nullopt, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> handled;
        HelpServer server(
            [&](const std::string& line) {
                handled.push_back(line);
                return std::string("ok");
            },
            [&](int) { return row.peer; });
        QString problem;
        const std::string socketPath = (scratch_.path() / "help.socket").string();
        ASSERT_TRUE(server.listen(socketPath, problem)) << problem.toStdString();
        EXPECT_EQ(ask(socketPath, "contents 1"), row.reply);
        EXPECT_EQ(handled, row.reply.empty() ? std::vector<std::string>{} : std::vector<std::string>{"contents 1"});
    }
}

// The system's own answer is this user for a program of this user's.
TEST_F(HelpServerTest, TheSystemNamesThisUserForItsOwnProgram)
{
    HelpServer server([](const std::string&) { return std::string("ok"); });
    QString problem;
    const std::string socketPath = (scratch_.path() / "help.socket").string();
    ASSERT_TRUE(server.listen(socketPath, problem)) << problem.toStdString();
    EXPECT_EQ(ask(socketPath, "state"), "ok\n");
}

}  // namespace
