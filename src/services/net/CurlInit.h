#pragma once

// libcurl's global set-up, done once for the process before the first
// handle; every user of libcurl calls this first.
void initCurlOnce();
