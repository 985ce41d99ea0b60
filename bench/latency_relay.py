#!/usr/bin/python3
"""A TCP relay on 127.0.0.1 that adds network latency, for benchmarks.

Every chunk is forwarded `delay` milliseconds after it arrived, in each
direction, so a request and its answer cost one round trip of twice the
delay. A new connection is held one round trip before anything moves, as a
TCP handshake over such a link would be. Only loopback addresses are used.

    latency_relay.py <target-port> [delay-ms]

Prints "relay listening on <port>" once it accepts connections.
"""
import asyncio
import socket
import sys

HOST = "127.0.0.1"


def no_delay(writer):
    sock = writer.get_extra_info("socket")
    if sock is not None:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


async def forward(reader, writer, delay):
    """Copies one direction, each chunk sent `delay` seconds after it came."""
    loop = asyncio.get_running_loop()
    due = asyncio.Queue()

    async def send():
        while True:
            when, data = await due.get()
            wait = when - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if not data:
                if writer.can_write_eof():
                    writer.write_eof()
                return
            writer.write(data)
            await writer.drain()

    sender = asyncio.create_task(send())
    try:
        while True:
            data = await reader.read(65536)
            due.put_nowait((loop.time() + delay, data))
            if not data:
                break
        await sender
    except (ConnectionError, OSError):
        sender.cancel()


async def relay(client_reader, client_writer, target_port, delay):
    await asyncio.sleep(2 * delay)  # the new connection's handshake round trip
    try:
        server_reader, server_writer = await asyncio.open_connection(HOST, target_port)
    except OSError:
        client_writer.close()
        return
    no_delay(client_writer)
    no_delay(server_writer)
    await asyncio.gather(forward(client_reader, server_writer, delay),
                         forward(server_reader, client_writer, delay),
                         return_exceptions=True)
    client_writer.close()
    server_writer.close()


async def main():
    target_port = int(sys.argv[1])
    delay = (float(sys.argv[2]) if len(sys.argv) > 2 else 25.0) / 1000.0
    server = await asyncio.start_server(
        lambda r, w: relay(r, w, target_port, delay), HOST, 0)
    port = server.sockets[0].getsockname()[1]
    print(f"relay listening on {port}", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
