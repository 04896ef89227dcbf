// Runs that must not destroy their input or leave stale or partial results: one file named
// on two units, a failed rerun over an earlier run's files, write failures at a step block,
// a run killed after the result files' headers, FIFOs as outputs and as files read back.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e_support.hpp"

namespace {

using e2e::ModelRun;

// WORK.LST lines 1-6, 9 and 10 from `names` (default lengths on lines 7 and 8).
void write_list(ModelRun& run, std::vector<std::string> names) {
    names.insert(names.begin() + 6, {"0", "0"});
    std::string text;
    for (const auto& n : names) text += n + "\r\n";
    e2e::write_file(run.dir / "WORK.LST", text);
}

const std::vector<std::string> kNames = {"work.tmp",   "scr2.tmp", "scr3.tmp",  "scr4.tmp",
                                         "result2.dat", "result.dat", "model.dat", "listing.txt"};

// The model as the working copy, the listing as the model (spelled otherwise), the listing as
// the result file, the result file as the model, the listing or the working copy (by a link) as
// "WORK.LST": each is an open failure, and the model file, the file list and the earlier run's
// results are left as they were.
TEST(FileSafety, OneFileOnTwoUnitsIsAnOpenFailure) {
    ModelRun run("column_steady");
    ASSERT_EQ(run.solve(), 0) << run.errors();
    e2e::fs::create_symlink("WORK.LST", run.dir / "list.lnk");
    const std::string model = run.file("model.dat");
    const std::string result = run.file("result.dat");
    struct Case {
        int line;  // index into kNames
        std::string name;
        std::string error;
    };
    const Case cases[] = {
        {0, "model.dat", "solver: severe (30): open failure, unit 5, file model.dat\r\n"},
        {7, "./model.dat", "solver: severe (30): open failure, unit 6, file ./model.dat\r\n"},
        {7, "result.dat", "solver: severe (30): open failure, unit 6, file result.dat\r\n"},
        {5, "model.dat", "solver: severe (30): open failure, unit 5, file model.dat\r\n"},
        {7, "WORK.LST", "solver: severe (30): open failure, unit 6, file WORK.LST\r\n"},
        {0, "list.lnk", "solver: severe (30): open failure, unit 1, file list.lnk\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = kNames;
        names[c.line] = c.name;
        write_list(run, names);
        const std::string list = run.file("WORK.LST");
        EXPECT_EQ(run.solve(), 30) << c.name;
        EXPECT_EQ(run.errors(), c.error);
        EXPECT_EQ(run.file("WORK.LST"), list) << c.name;
        EXPECT_EQ(run.file("model.dat"), model) << c.name;
        if (c.line != 5) {
            EXPECT_EQ(run.file("result.dat"), result) << c.name;
        }
    }
}

// A rerun that stops before its first record (a stray character in the control record, then
// work arrays too short) leaves neither the earlier listing nor its results behind.
TEST(FileSafety, FailedRerunLeavesNoStaleResults) {
    ModelRun run("column_steady");
    ASSERT_EQ(run.solve(), 0) << run.errors();
    ASSERT_EQ(run.listing().back(), "  ***GOOD, GOOD****");
    ASSERT_FALSE(run.file("result.dat").empty());

    const std::string good_model = run.file("model.dat");
    run.edit_model(2, 1, "     x8");
    EXPECT_EQ(run.solve(), 64);
    EXPECT_EQ(run.file("listing.txt"), "");
    EXPECT_EQ(run.file("result.dat"), "");
    EXPECT_EQ(run.file("result2.dat"), "");

    e2e::write_file(run.dir / "model.dat", good_model);
    ASSERT_EQ(run.solve(), 0);
    run.set_work_lengths(50, 0);
    EXPECT_EQ(run.solve(), 1111 & 0xff);
    const auto lines = run.listing();
    EXPECT_EQ(e2e::count_lines_with(lines, "GOOD"), 0);
    EXPECT_EQ(lines.back().rfind(" MTOTBD=", 0), 0u);
    EXPECT_EQ(run.file("result.dat"), "");
    EXPECT_EQ(run.file("result2.dat"), "");
}

// A result file that cannot be written ends the run at the first step block, before the
// listing goes on to later steps and to its closing line.
TEST(FileSafety, ResultWriteFailureEndsTheRunAtItsBlock) {
    ModelRun run("diffusion_implicit");
    std::vector<std::string> names = kNames;
    names[5] = "/dev/full";
    write_list(run, names);
    EXPECT_EQ(run.solve(), 38);
    EXPECT_EQ(run.errors(), "solver: severe (38): error during write, unit 10, file /dev/full\r\n");
    const auto lines = run.listing();
    EXPECT_EQ(e2e::count_lines_with(lines, "TIME STEP ="), 1);
    EXPECT_EQ(e2e::count_lines_with(lines, "GOOD"), 0);
}

// The same for the node histories: "NDLIST.PST" on a full device.
TEST(FileSafety, HistoryWriteFailureEndsTheRunAtItsBlock) {
    ModelRun run("balance_implicit");
    e2e::fs::create_symlink("/dev/full", run.dir / "NDLIST.PST");
    EXPECT_EQ(run.solve(), 38);
    EXPECT_EQ(run.errors(), "solver: severe (38): error during write, unit 51, file NDLIST.PST\r\n");
    const auto lines = run.listing();
    EXPECT_EQ(e2e::count_lines_with(lines, "TIME STEP ="), 1);
    EXPECT_EQ(e2e::count_lines_with(lines, "GOOD"), 0);
    // The result file holds the header and the whole first block.
    const e2e::ResultFile r = e2e::parse_result(run.file("result.dat"));
    EXPECT_EQ(r.blocks.size(), 1u);
}

// A run killed once it has written the result files' headers leaves the second result file
// whole: its two records are on disk when they are written, not at the end of the run. The
// matrix-address database is a pipe here that nobody reads: the solver, past the headers once
// it has opened it, is held there by the column numbers (far more than the pipe and the write
// buffer take) until it is killed.
TEST(FileSafety, KilledRunKeepsTheSecondResultFile) {
    ModelRun run("theis_quarter");
    const auto pipe = run.dir / "fort.55";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t pid = run.start();
    // Our end of the pipe opens once the solver opens its end.
    const int fd = e2e::open_fifo_end(pipe, O_RDONLY);
    if (fd >= 0) (void)fcntl(fd, F_SETPIPE_SZ, 4096);
    kill(pid, SIGKILL);
    const int status = run.finish(pid);
    ASSERT_GE(fd, 0) << "the solver did not reach the database: " << run.file("_stdout");
    close(fd);
    ASSERT_EQ(status, -1);
    ModelRun whole("theis_quarter");
    ASSERT_EQ(whole.solve(), 0);
    EXPECT_EQ(run.file("result2.dat"), whole.file("result2.dat"));
    EXPECT_EQ(e2e::lines_of(run.file("result2.dat")).size(), 2u);
}

// WORK.LST with the names of kNames, `fifos` replaced by FIFOs made in the directory.
void list_with_fifos(ModelRun& run, const std::vector<std::pair<int, std::string>>& fifos) {
    std::vector<std::string> names = kNames;
    for (const auto& [line, name] : fifos) {
        names[line] = name;
        ASSERT_EQ(mkfifo((run.dir / name).c_str(), 0600), 0);
    }
    write_list(run, names);
}

// A FIFO listing reaches its reader whole, a reader that comes only once a plain run of the
// same model is over included: the solver waits for it, instead of ending with status 0 and
// the listing left unread in the pipe.
TEST(FileSafety, FifoListingReachesALateReaderWhole) {
    ModelRun run("column_steady");
    list_with_fifos(run, {{7, "listing.txt"}});
    const pid_t pid = run.start();
    ModelRun plain("column_steady");
    ASSERT_EQ(plain.solve(), 0);
    EXPECT_EQ(e2e::read_fifo(run.dir / "listing.txt"), plain.file("listing.txt"));
    EXPECT_EQ(run.finish(pid), 0);
    EXPECT_EQ(run.errors(), "");
}

// A reader that leaves the FIFO listing early ends the run with error 38, not by the signal nor
// with status 0 and the listing lost. "NDLIST.DAT", read with the header records before
// anything is written to the listing, is a FIFO fed only once the reader has left, so that the
// listing is written after that.
TEST(FileSafety, ReaderLeavingAFifoListingIsAWriteError) {
    ModelRun run("balance_implicit");
    const std::string entries = run.file("NDLIST.DAT");
    e2e::fs::remove(run.dir / "NDLIST.DAT");
    ASSERT_EQ(mkfifo((run.dir / "NDLIST.DAT").c_str(), 0600), 0);
    list_with_fifos(run, {{7, "listing.fifo"}});
    const pid_t pid = run.start();
    const int reader = e2e::open_fifo_end(run.dir / "listing.fifo", O_RDONLY);
    ASSERT_GE(reader, 0);
    close(reader);
    EXPECT_TRUE(e2e::feed_fifo(run.dir / "NDLIST.DAT", entries));
    EXPECT_EQ(run.finish(pid), 38);
    EXPECT_EQ(run.errors(), "solver: severe (38): error during write, unit 6, file listing.fifo\r\n");
}

// A model read once (a FIFO) is looked at in its working copy for the inputs it names for
// later: a listing named "fort.55", the database that a rerun with IDBASE 1 reads back, is
// refused before the listing is emptied, and the database keeps its bytes.
TEST(FileSafety, FifoModelWhoseDatabaseIsTheListingIsRefused) {
    ModelRun run("column_steady");
    ASSERT_EQ(run.solve(), 0);
    const std::string database = run.file("fort.55");
    run.edit_model(5, 61, "    1");
    const std::string model = run.file("model.dat");
    std::vector<std::string> names = kNames;
    names[6] = "model.fifo";
    names[7] = "fort.55";
    ASSERT_EQ(mkfifo((run.dir / "model.fifo").c_str(), 0600), 0);
    write_list(run, names);
    const pid_t pid = run.start();
    EXPECT_TRUE(e2e::feed_fifo(run.dir / "model.fifo", model));
    EXPECT_EQ(run.finish(pid), 30);
    EXPECT_EQ(run.errors(), "solver: severe (30): open failure, unit 55, file fort.55\r\n");
    EXPECT_EQ(run.file("fort.55"), database);
}

// A scratch file or working copy that is a FIFO or a device would hold the run or give back
// other records than were written: refused before anything is written, so the earlier run's
// listing and results stay.
TEST(FileSafety, FileReadBackThatIsNotRegularIsRefused) {
    ModelRun run("column_steady");
    ASSERT_EQ(run.solve(), 0);
    const std::string listing = run.file("listing.txt");
    const std::string result = run.file("result.dat");
    struct Case {
        int line;  // index into kNames
        std::string name;
        int unit;
        const char* kind;
    };
    const Case cases[] = {{2, "scr3.fifo", 3, "a FIFO"},
                          {3, "scr4.fifo", 4, "a FIFO"},
                          {3, "/dev/null", 4, "a device"},
                          {0, "work.fifo", 1, "a FIFO"}};
    for (const Case& c : cases) {
        if (c.name[0] == '/') {
            std::vector<std::string> names = kNames;
            names[c.line] = c.name;
            write_list(run, names);
        } else {
            list_with_fifos(run, {{c.line, c.name}});
        }
        EXPECT_EQ(run.solve(), 30) << c.name;
        EXPECT_EQ(run.errors(), "solver: severe (30): open failure, unit " + std::to_string(c.unit) +
                                    ", file " + c.name + "\r\nsolver: " + c.name + " is " + c.kind +
                                    ": the run reads back what it writes there, so it must be a "
                                    "regular file\r\n");
        EXPECT_EQ(run.file("listing.txt"), listing) << c.name;
        EXPECT_EQ(run.file("result.dat"), result) << c.name;
    }
}

#ifdef CONVERTER_EXE
// A converter output that is a link to the FIFO its result file comes from is refused with
// error 30, as the same link to a regular result file is, instead of the converter reading
// what it writes for ever.
TEST(FileSafety, ConverterOutputLinkedToTheFifoResultFileIsRefused) {
    ModelRun run("block_linear");
    ASSERT_EQ(run.solve(), 0);
    const std::string result = run.file("result.dat");
    ASSERT_EQ(mkfifo((run.dir / "result.fifo").c_str(), 0600), 0);
    e2e::fs::create_symlink("result.fifo", run.dir / "TECPLOT.TXT");
    // The result file's name typed, TECPLOT output, no output times.
    e2e::write_file(run.dir / "answers", "1\nresult.fifo\n1\n0\n");
    const pid_t pid = e2e::start_program(run.dir, CONVERTER_EXE, "answers");
    const int writer = e2e::open_fifo_end(run.dir / "result.fifo", O_WRONLY);
    ASSERT_GE(writer, 0);
    // What the converter leaves unread once it refuses is dropped.
    (void)!write(writer, result.data(), result.size());
    close(writer);
    EXPECT_EQ(e2e::finish_program(pid), 30);
    EXPECT_EQ(run.errors(), "converter: severe (30): open failure, unit 6, file TECPLOT.TXT\r\n");
}

// The MicroAVS scratch file is read back for the second pass: as a FIFO it would hold the
// converter at its first block, so it is refused before a block is written.
TEST(FileSafety, ConverterScratchFileThatIsAFifoIsRefused) {
    ModelRun run("block_linear");
    ASSERT_EQ(run.solve(), 0);
    ASSERT_EQ(mkfifo((run.dir / "AVS.tmp").c_str(), 0600), 0);
    // The result file's name typed, MicroAVS output, no output times.
    e2e::write_file(run.dir / "answers", "1\nresult.dat\n3\n0\n");
    EXPECT_EQ(e2e::finish_program(e2e::start_program(run.dir, CONVERTER_EXE, "answers")), 30);
    EXPECT_EQ(run.errors(), "converter: severe (30): open failure, unit 8, file AVS.tmp\r\nconverter: AVS.tmp "
                            "is a FIFO: the run reads back what it writes there, so it must be a regular file\r\n");
}
#endif

}  // namespace
