#pragma once
// Runs a check in a child process and answers whether it ended with the check true. A check that
// waits for ever (an open that blocks on a pipe) is ended by an alarm after a few seconds and
// answers false, so that a test of it fails instead of hanging the suite.
#include <functional>

bool EndsWithoutWaiting(const std::function<bool()>& check);
