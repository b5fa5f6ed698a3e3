// Serves the phone build for playing: `node serve.mjs [--port N] [--lan] [SITE]`. On 127.0.0.1 by default; with
// --lan on every address of this machine, so a phone on the same network can open it.
import { networkInterfaces } from 'node:os';
import { serve } from './lib/server.mjs';
import { SITE } from './lib/game.mjs';

const args = process.argv.slice(2);
let port = 8080, lan = false, site = SITE;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--port') port = Number(args[++i]);
  else if (args[i] === '--lan') lan = true;
  else site = args[i];
}

const server = await serve(site, { host: lan ? '0.0.0.0' : '127.0.0.1', port });
console.log(`beamstrike: serving ${site}`);
console.log(`  open ${server.url} in a browser (Ctrl+C stops)`);
if (lan) {
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || [])
      if (a.family === 'IPv4' && !a.internal) console.log(`  from a phone on the same network: http://${a.address}:${server.port}/`);
  console.log('  (a phone reaches it over plain http, where browsers keep no offline copy; it plays all the same)');
} else {
  console.log('  from a phone on the same network: scripts/play.sh --web --lan, then the address it prints');
}
