// The core's process-wide records: the settings record and the overrides
// of this run, the geometry, the
// group position, the movement and its step, the random generator, the
// saver window's state, fine tuning's count of updates and its report, the
// decimal separator and the dialog's state. Each is declared in the header of the
// part that works on it and defined beside that part's code; the dialog's
// is defined in records.cpp, so that a program without the dialog (the
// benchmarks' null platform) resets the records without linking it. A
// process starts with each at its start value; the fakes, the benchmarks
// and the web page that starts the saver afresh on a new window size put
// them back there, as in a freshly started process, with the one reset
// below.
#pragma once

void resetCoreRecords();
