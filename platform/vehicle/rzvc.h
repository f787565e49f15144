#pragma once
/* The C interface of a vehicle-communication driver: a shared library that the program loads by
 * name (Veholink.ini) and reaches only through these prefixed names.
 *
 * Every library operation is a request: `op` is the operation's name ("OpenSession",
 * "CalcExecFunc" ...), its arguments come as texts (handles and numbers in decimal), with an
 * optional block of bytes. A request answers a handle (0: not started) whose state is then
 * queried until it leaves the running state, after which its result can be fetched.
 *
 * rzvc_status waits at most wait_ms for the operation to end; state 1 is "still running", any
 * other value "ended" (0 ended in failure). errors[0] is the general error code, errors[1] the
 * communication error code (0 = none); size is the size of the result in bytes.
 * It answers 0, or -1 for a handle the driver does not know.
 *
 * "OpenSession" takes no argument. Before it, the program waits for the closes it took as done
 * while the driver still ran them, asking their status, within one close's bound for them all; a
 * driver may still be running one of them when the opening comes.
 *
 * rzvc_result copies at most `size` bytes of the result into buffer and answers the value of the
 * operation: for an operation that talks to the vehicle, non-zero when the result was given; for a
 * direct query (sessions, board information, voltages, fault data), the query's own answer. */
#include <stdint.h>

#define RZVC_ABI_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*rzvc_abi_version_fn)(void);
typedef int32_t (*rzvc_open_fn)(const char* settings);
typedef void (*rzvc_close_fn)(void);
typedef uint32_t (*rzvc_request_fn)(const char* op, int32_t argc, const char* const* argv, const void* data,
                                    uint32_t size);
typedef int32_t (*rzvc_status_fn)(uint32_t handle, uint32_t wait_ms, int32_t* state, uint32_t errors[2],
                                  uint32_t* size);
typedef int32_t (*rzvc_result_fn)(uint32_t handle, void* buffer, uint32_t size);

/* Declarations of what a driver exports. */
int32_t rzvc_abi_version(void);
/* > 0: the driver is ready. A driver that answers 0 or less is asked nothing more, not even
 * rzvc_close, and is unloaded at the program's end. */
int32_t rzvc_open(const char* settings);
void rzvc_close(void);
uint32_t rzvc_request(const char* op, int32_t argc, const char* const* argv, const void* data, uint32_t size);
int32_t rzvc_status(uint32_t handle, uint32_t wait_ms, int32_t* state, uint32_t errors[2], uint32_t* size);
int32_t rzvc_result(uint32_t handle, void* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif
