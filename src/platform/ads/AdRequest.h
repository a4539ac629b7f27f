#pragma once

// An ad request; the app sends plain ones, with no extras.
struct AdRequest { };
