#pragma once

namespace testsupport {

// Takes up the locale that the test run names, as the application object does for the program,
// and says whether it is really in force: a run meant for the Czech locale must not pass quietly
// in the C locale because the machine lacks the Czech one.
bool takeUpTestLocale();

} // namespace testsupport
