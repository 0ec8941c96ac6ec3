import type { NextConfig } from "next";

// The site is exported as plain files that the desktop host embeds and serves unchanged, so
// nothing may depend on a server: no image optimiser, no trailing-slash folders.
const nextConfig: NextConfig = {
  output: "export",
  trailingSlash: false,
  images: { unoptimized: true },
  reactStrictMode: true,
  poweredByHeader: false,
};

export default nextConfig;
