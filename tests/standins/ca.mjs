// Test certificate authority for the loopback stand-ins: made on first use with the
// openssl command line, never committed. Leaf certificates carry SAN DNS:<host>.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

function openssl(args) {
  execFileSync("openssl", args, { stdio: ["ignore", "ignore", "pipe"] });
}

export function ensureTestCa(dir) {
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  const certFile = join(dir, "ca.pem");
  const keyFile = join(dir, "ca-key.pem");
  if (!existsSync(certFile) || !existsSync(keyFile)) {
    openssl([
      "req",
      "-x509",
      "-newkey",
      "rsa:2048",
      "-nodes",
      "-sha256",
      "-days",
      "30",
      "-subj",
      "/CN=Calvorin TERRIX test CA",
      "-keyout",
      keyFile,
      "-out",
      certFile,
      "-addext",
      "basicConstraints=critical,CA:TRUE",
      "-addext",
      "keyUsage=critical,keyCertSign,cRLSign",
    ]);
  }
  return { certFile, keyFile };
}

export function ensureLeaf(dir, host) {
  const ca = ensureTestCa(dir);
  const certFile = join(dir, `${host}.pem`);
  const keyFile = join(dir, `${host}-key.pem`);
  if (!existsSync(certFile) || !existsSync(keyFile)) {
    const csrFile = join(dir, `${host}.csr`);
    const extFile = join(dir, `${host}.ext`);
    writeFileSync(extFile, `subjectAltName=DNS:${host}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n`);
    openssl([
      "req",
      "-newkey",
      "rsa:2048",
      "-nodes",
      "-sha256",
      "-subj",
      `/CN=${host}`,
      "-keyout",
      keyFile,
      "-out",
      csrFile,
    ]);
    openssl([
      "x509",
      "-req",
      "-in",
      csrFile,
      "-CA",
      ca.certFile,
      "-CAkey",
      ca.keyFile,
      "-CAcreateserial",
      "-days",
      "30",
      "-sha256",
      "-extfile",
      extFile,
      "-out",
      certFile,
    ]);
  }
  return { certFile, keyFile, caFile: ca.certFile };
}
