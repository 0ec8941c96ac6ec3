/** The not-found document: "404" beside one line, centred, light on dark in a dark scheme. */
export function NotFoundView() {
  return (
    <main className="flex min-h-dvh items-center justify-center bg-white text-black dark:bg-black dark:text-white">
      <div className="flex items-center">
        <h1 className="mr-5 border-r border-black/30 pr-6 text-2xl leading-[49px] font-medium dark:border-white/30">
          404
        </h1>
        <h2 className="text-sm leading-[49px] font-normal">This page could not be found.</h2>
      </div>
    </main>
  );
}
