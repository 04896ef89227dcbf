// The inputs a model names for later (the separate element and node files, "NDLIST.DAT", a
// matrix-address database read back), found by a quiet look at the model before the run
// writes anything, so that no file of the run is one of them.
#include <array>
#include <string>

#include "input.hpp"
#include "recordio/recordio.hpp"

namespace sol {

namespace {

// The records of the model up to the NODE record that names the node file, read only for the
// values that locate the names. Ends at the first record it cannot read or reach.
void walk_to_late_inputs(int unit, LateInputs& found) {
    auto read = [unit](std::string_view format, rio::Targets items) {
        return rio::read_or_error(unit, format, items) == rio::ReadOutcome::Read;
    };
    std::string skipped(1, ' ');
    auto skip = [&](std::int64_t records) {
        for (std::int64_t r = 0; r < records; ++r)
            if (!read("(A1)", {skipped})) return false;
        return true;
    };
    // Records of a table of n (value, value) pairs read with (8E10.3): one even when empty.
    auto table_records = [](std::int64_t n) { return n <= 0 ? 1 : (2 * n + 7) / 8; };

    // 1. Title; NUMMAT and MAXSEP of the control record; the two boundary-count records; SEPFIL,
    // NDCNT and IDBASE of the option record; the NEWC and MATC count records.
    Index NUMMAT = 0, MAXSEP = 0;
    if (!skip(1) || !read("(14X,I6,15X,I5)", {NUMMAT, MAXSEP}) || !skip(2) ||
        !read("(15X,I5,20X,I5,15X,I5)", {found.SEPFIL, found.NDCNT, found.IDBASE}) || !skip(2))
        return;
    // 2. Table lengths, eight pairs a line, for the materials the run can hold.
    if (NUMMAT < 0 || NUMMAT > kMaxMat) return;
    std::array<Index, kMaxMat + 1> NRK{}, NPSI{};
    if (!read("(16I5)", {rio::Target::loop(NUMMAT, &NRK[1], &NPSI[1])})) return;
    if (found.SEPFIL <= 0) return;

    // 3. The ELEM record naming the element file. With SEPFIL 1 the nodes follow the elements
    // in that file.
    found.element_file.assign(40, ' ');
    if (!read("(5X,A40)", {found.element_file}) || found.SEPFIL == 1) return;

    // 4. Groups E and EA, the TIME and UNIT records, the PROP records with their angle records
    // and the UNSAT blocks: then the NODE record naming the node file.
    if (MAXSEP > 0) {
        Index NSEPL = 0;
        if (!read("(5X,I5)", {NSEPL}) || !skip(NSEPL)) return;
    }
    if (!skip(2)) return;
    for (Index m = 1; m <= NUMMAT; ++m) {
        Index IROT = 0;
        if (!read("(55X,I5)", {IROT}) || (IROT != 0 && !skip(3))) return;
    }
    for (Index m = 1; m <= NUMMAT; ++m) {
        if (!skip(1 + table_records(NRK[m]) + table_records(NPSI[m]))) return;
    }
    found.node_file.assign(40, ' ');
    (void)read("(5X,A40)", {found.node_file});
}

}  // namespace

LateInputs look_for_late_inputs(int unit) {
    LateInputs found;
    walk_to_late_inputs(unit, found);
    rio::rewind(unit);
    return found;
}

void refuse_outputs_over_late_inputs(const LateInputs& in) {
    // "NDLIST.PST" is written with the header records, before the other inputs are opened;
    // "NDLIST.DAT" is read before it.
    const std::string_view history = in.NDCNT > 0 ? kHistoryFile : "";
    if (in.SEPFIL > 0) rio::refuse_connected(kElementFileUnit, in.element_file, history);
    if (in.SEPFIL >= 2) rio::refuse_connected(kNodeFileUnit, in.node_file, history);
    if (in.NDCNT > 0) rio::refuse_connected(kNodeListUnit, kNodeListFile);
    if (in.IDBASE != 0) rio::refuse_connected(kDatabaseUnit, kDatabaseFile, history);
}

}  // namespace sol
