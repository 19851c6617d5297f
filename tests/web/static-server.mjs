// A static file server on 127.0.0.1 for the web build's site folder, with
// the content types browsers want (application/wasm lets them compile the
// game while it downloads). Node's built-ins only.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Serves `folder` on `port` (0: any free port). Resolves to the server once
// it listens; server.address().port tells the port.
export function serveFolder(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    // Nothing outside the folder is served, whatever the path says.
    let size = -1;
    try {
      const stats = file.startsWith(root + sep) ? statSync(file) : null;
      if (stats?.isFile()) size = stats.size;
    } catch {
      size = -1;
    }
    if (size < 0) {
      response.writeHead(404, { "content-type": "text/plain" });
      response.end("not found\n");
      return;
    }
    response.writeHead(200, {
      "content-type": contentTypes[extname(file)] ?? "application/octet-stream",
      "content-length": size,
      "cache-control": "no-cache",
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolvePromise(server));
  });
}

// node static-server.mjs FOLDER [PORT]: serves until interrupted.
if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: static-server.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serveFolder(folder, Number(port ?? 8640));
  console.log(`Serving ${resolve(folder)} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
