// The publishable key that names a frontend-API host: "pk_test_" + base64("<host>$").
export const STANDIN_HOST = "clerk.terrix.test";

export function publishableKeyFor(host = STANDIN_HOST) {
  return `pk_test_${Buffer.from(`${host}$`).toString("base64")}`;
}
