// The line editor in terminals that wrap their rows again when their width
// changes (tmux here, as VTE and kitty do): a prompt wider than the
// terminal, waiting, is drawn once at the new width, with the line as it
// was and the cursor where it was. The terminals that keep their rows are
// tested on the pseudo-terminal (line_editing_test.cpp).

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kSpeedPrompt = "Inserire il valore della velocita' con la quale si muove la sbarra (in m/s): ";

// A tmux server of the test's own, gone with it.
class Tmux {
public:
    Tmux(const int columns, const std::string& name)
        : socket_("quendravo-" + std::to_string(getpid()) + "-" + std::to_string(std::hash<std::string>{}(name))) {
        run("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y 30 " + QUENDRAVO_PROGRAM);
    }
    ~Tmux() { run("kill-server"); }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    std::string run(const std::string& arguments) const {
        const std::string command = std::string(QUENDRAVO_TMUX) + " -L " + socket_ + " " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* const pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> chunk{};
            for (std::size_t got = fread(chunk.data(), 1, chunk.size(), pipe); got > 0;
                 got = fread(chunk.data(), 1, chunk.size(), pipe)) {
                output.append(chunk.data(), got);
            }
            pclose(pipe);
        }
        return output;
    }

    // The pane's rows at their full width, one after the other, so that a
    // text wrapped at the margin reads on unbroken, however it was wrapped.
    [[nodiscard]] std::string shown() const {
        const std::string width = run("display -p '#{window_width}'");
        const auto columns = static_cast<std::size_t>(std::max(1, std::atoi(width.c_str())));
        std::istringstream rows(run("capture-pane -p"));
        std::string grid;
        for (std::string row; std::getline(rows, row);) {
            row.resize(std::max(row.size(), columns), ' ');
            grid += row;
        }
        return grid;
    }

    // Waits until the pane shows what `done` looks for.
    bool await(const std::function<bool(const std::string&)>& done) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(shown())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    std::string socket_;
};

int timesIn(const std::string& text, const std::string& part) {
    int times = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++times;
    }
    return times;
}

struct WidthChange {
    int from;
    int to;
    const char* typed;  // tmux's keys after the prompt
    const char* line;   // the line they make
    const char* after;  // and with a 9 typed after the change
};

void PrintTo(const WidthChange& row, std::ostream* out) { *out << row.from << " to " << row.to; }

class RewrappingTerminal : public testing::TestWithParam<WidthChange> {};

TEST_P(RewrappingTerminal, APromptWaitingIsDrawnOnceAtTheNewWidth) {
    const WidthChange& row = GetParam();
    const Tmux tmux(row.from, testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(tmux.await([](const std::string& pane) { return pane.find("(in Tesla): ") != std::string::npos; }));
    tmux.run("send-keys 0.5 Enter");
    if (*row.typed != '\0') {
        tmux.run(std::string("send-keys ") + row.typed);
    }
    const std::string waiting = kSpeedPrompt + row.line;
    ASSERT_TRUE(tmux.await([&](const std::string& pane) { return pane.find(waiting) != std::string::npos; }))
        << tmux.shown();
    tmux.run("resize-window -x " + std::to_string(row.to));
    // The prompt's first row, once and no more.
    const std::string firstRow = kSpeedPrompt.substr(0, static_cast<std::size_t>(std::min(row.from, row.to)));
    ASSERT_TRUE(tmux.await([&](const std::string& pane) {
        return tmux.run("display -p '#{window_width}'") == std::to_string(row.to) + "\n" &&
               pane.find(waiting) != std::string::npos;
    })) << tmux.shown();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // any redraw done
    const std::string pane = tmux.shown();
    EXPECT_EQ(timesIn(pane, firstRow), 1) << pane;
    EXPECT_EQ(timesIn(pane, waiting), 1) << pane;
    // The cursor where it was: a digit typed goes there.
    tmux.run("send-keys 9");
    ASSERT_TRUE(tmux.await([&](const std::string& shown) { return shown.find('9') != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string typed = tmux.shown();
    EXPECT_EQ(timesIn(typed, kSpeedPrompt), 1) << typed;
    EXPECT_NE(typed.find(kSpeedPrompt + row.after), std::string::npos) << typed;
}

std::string changeName(const testing::TestParamInfo<WidthChange>& info) {
    return std::to_string(info.param.from) + "_to_" + std::to_string(info.param.to) + "_columns_" +
           std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Widths, RewrappingTerminal,
                         testing::Values(WidthChange{40, 33, "", "", "9"}, WidthChange{60, 30, "", "", "9"},
                                         WidthChange{40, 33, "12", "12", "129"}, WidthChange{60, 30, "12", "12", "129"},
                                         WidthChange{33, 40, "12", "12", "129"}, WidthChange{80, 20, "12", "12", "129"},
                                         WidthChange{40, 20, "", "", "9"}, WidthChange{40, 20, "12", "12", "129"},
                                         WidthChange{30, 60, "1234 Left Left", "1234", "12934"}),
                         changeName);

}  // namespace
