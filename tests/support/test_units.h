#pragma once

// Each test executable defines this: it initialises, in start-up order, the units of the
// libraries it tests.
void InitializeTestUnits();
