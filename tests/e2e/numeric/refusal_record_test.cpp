// Refusal lines of the converter: the record a refusal names is the record of the result file,
// as the solver wrote it, that holds the refused value (the reader's count of records and the
// writer's layout agree); the line shows the file's name safely and goes to standard error,
// never into a file the converter has open.
#include "e2e_support.hpp"

#ifdef CONVERTER_EXE

#include <algorithm>
#include <sstream>

namespace e2e {
namespace {

// The block model's result file with node 5 of element 20 set to 9999, past NUMNP.
class DamagedResult : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run.solve(), 0);
        std::vector<std::string> lines = lines_of(run.file("result.dat"));
        int NPEMAX = 0;
        std::istringstream(lines.at(1)) >> NUMNP >> NUMEL >> NPEMAX;
        ASSERT_EQ(NPEMAX, 8);

        // The value, counted through the values as they stand in the records: six for each
        // node, then NPEMAX + 1 for each element.
        const std::int64_t target = 6LL * NUMNP + 19LL * (NPEMAX + 1) + 4;
        ASSERT_LT(target, 6LL * NUMNP + 9LL * NUMEL);
        std::size_t start = 0, end = 0;
        for (std::int64_t seen = 0;; ++line) {
            ASSERT_LT(line, lines.size());
            const std::string& l = lines[line];
            bool found = false;
            for (std::size_t p = l.find_first_not_of(' '); p != std::string::npos && !found;) {
                const std::size_t q = std::min(l.find(' ', p), l.size());
                if (seen++ == target) found = true, start = p, end = q;
                p = l.find_first_not_of(' ', q);
            }
            if (found) break;
        }
        // The new number right-aligned in the value's field.
        const std::string bad = "9999";
        std::string& l = lines[line];
        ASSERT_GE(end, bad.size());
        ASSERT_EQ(l.find_first_not_of(' ', end - bad.size()), start) << l;
        l.replace(end - bad.size(), bad.size(), bad);
        std::string out;
        for (const std::string& s : lines) out += s + "\r\n";
        write_file(run.dir / "result.dat", out);
    }

    // Runs the converter in the model's directory with `answers` on standard input and
    // `streams` (redirections of standard output and error); returns the exit status.
    int convert(const std::string& answers, const std::string& streams = ">cnv_out 2>cnv_err") {
        write_file(run.dir / "answers", answers);
        const std::string cmd =
            "cd '" + run.dir.string() + "' && '" CONVERTER_EXE "' <answers " + streams;
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    // The refusal line, for the result file named `name` (as the line shows it).
    std::string refusal(const std::string& name) const {
        return "converter: result file " + name + ", record " + std::to_string(line + 1) +
               ": element 20 node 9999 not in 0 to " + std::to_string(NUMNP) + "\r\n2222\r\n";
    }

    ModelRun run{"block_linear"};
    int NUMNP = 0, NUMEL = 0;
    std::size_t line = 2;  // the record of the damaged value, from 0
};

// TECPLOT from the result file of WORK.LST.
TEST_F(DamagedResult, RefusalNamesTheRecordTheSolverWroteTheValueIn) {
    EXPECT_EQ(convert("0\n1\n0\n"), 2222 & 0xff);
    EXPECT_EQ(run.file("cnv_err"), refusal("result.dat"));
}

// A typed name holding ESC, BEL and CR reaches the terminal as codes, not as controls.
TEST_F(DamagedResult, RefusalShowsTheControlBytesOfTheFileName) {
    const std::string name = "res\x1B[2J\x07\r.dat";
    fs::rename(run.dir / "result.dat", run.dir / name);
    EXPECT_EQ(convert("1\n" + name + "\n1\n0\n"), 2222 & 0xff);
    EXPECT_EQ(run.file("cnv_err"), refusal("res\\x1B[2J\\x07\\x0D.dat"));
}

// Started with standard error closed, the converter would open the result file on its
// descriptor and write the refusal line into it: the file keeps its bytes and the status stays.
TEST_F(DamagedResult, ClosedStandardErrorLeavesTheResultFileAlone) {
    const std::string result = run.file("result.dat");
    EXPECT_EQ(convert("1\nresult.dat\n1\n0\n", ">cnv_out 2>&-"), 2222 & 0xff);
    EXPECT_EQ(run.file("result.dat"), result);
}

}  // namespace
}  // namespace e2e

#endif
