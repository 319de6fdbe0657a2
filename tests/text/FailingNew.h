#pragma once

// The program's operator new, for the programs that link FailingNew.cpp: it counts its calls
// after ArmFailingNew and makes the failing-th of them throw std::bad_alloc, as a machine out
// of memory would at any one allocation.
void ArmFailingNew(long failing); // 0: counts, fails none
void DisarmFailingNew();
long FailingNewCalls(); // calls since ArmFailingNew, the failing one included
long LiveNewBlocks();   // blocks allocated and not yet freed
