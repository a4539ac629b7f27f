#pragma once

// Quits the application's event loop cleanly on SIGINT and SIGTERM.
void quitOnTerminationSignals();
