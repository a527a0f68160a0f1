// The core's process-wide records, all defined in records.cpp: the
// settings record, the geometry, the group position, the movement and its
// step, the random generator, the saver window's state, fine tuning's
// count of updates, the dialog's state and the decimal separator. Each is
// declared in the header of the part that works on it. A process starts
// with each at its start value; the fakes and the benchmarks put them back
// there, as in a freshly started process, with the one reset below.
#pragma once

void resetCoreRecords();
