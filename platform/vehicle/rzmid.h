#pragma once
/* The C interface of a battery-tester driver: a shared library that the program loads by name
 * (the setup key "DriverMidtronics=") and reaches only through these prefixed names.
 *
 * rzmid_start opens a session with the tester (non-zero: started); rzmid_status answers the
 * tester's state (6 while a result is being transferred, 7 when it has been received, any other
 * value a failure); rzmid_info copies the named value ("B RSLT", "T CODE") into buffer, ended by a
 * NUL and cut to size - 1 bytes, and answers non-zero when the tester gave it; rzmid_stop ends the
 * session. */
#include <stdint.h>

#define RZMID_ABI_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*rzmid_abi_version_fn)(void);
typedef int32_t (*rzmid_start_fn)(void);
typedef int32_t (*rzmid_status_fn)(void);
typedef int32_t (*rzmid_info_fn)(const char* key, char* buffer, uint32_t size);
typedef void (*rzmid_stop_fn)(void);

int32_t rzmid_abi_version(void);
int32_t rzmid_start(void);
int32_t rzmid_status(void);
int32_t rzmid_info(const char* key, char* buffer, uint32_t size);
void rzmid_stop(void);

#ifdef __cplusplus
}
#endif
