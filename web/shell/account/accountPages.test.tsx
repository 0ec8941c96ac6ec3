import { fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { beginSession } from "@/api/sessionState";
import { sessionKeys } from "@/api/sessionStore";
import { installFakeBackend, type FakeReply } from "@/api/testing/fakeBackend";
import { ja } from "@/i18n/ja";
import { vi as vietnamese } from "@/i18n/vi";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { AuthProvider } from "@/shell/session/AuthProvider";
import { DeletePendingAccountView } from "./DeletePendingAccountView";
import { ForgotPasswordView } from "./ForgotPasswordView";
import { LoginView } from "./LoginView";
import { accountTexts } from "./texts";
import { RegisterView } from "./RegisterView";

const navigation = vi.hoisted(() => ({
  push: vi.fn(),
  replace: vi.fn(),
  query: "",
}));

vi.mock("next/navigation", () => ({
  useRouter: () => ({ push: navigation.push, replace: navigation.replace }),
  useSearchParams: () => new URLSearchParams(navigation.query),
  usePathname: () => "/auth/login",
}));

function renderPage(page: React.ReactElement, query = "") {
  navigation.query = query;
  return render(
    <LanguageProvider>
      <AuthProvider>{page}</AuthProvider>
    </LanguageProvider>,
  );
}

function type(label: string, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

beforeEach(() => {
  localStorage.clear();
  beginSession();
  navigation.push.mockReset();
  navigation.replace.mockReset();
});

describe("sign-in page", () => {
  // Proves a successful sign-in stores the session and opens the safe "next" page.
  it.each([
    ["/projects?x=1", "/projects?x=1"],
    ["https://evil.example/", "/dashboard"],
    ["", "/dashboard"],
  ])("signs in and opens next=%j", async (next, target) => {
    installFakeBackend(() => ({
      status: 200,
      data: { access_token: "a", user: { id: "u1", email: "a@example.com", name: "A" } },
    }));
    renderPage(<LoginView />, next ? `next=${encodeURIComponent(next)}` : "");
    type("Email address", "a@example.com");
    type("Password", "secret");
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    await vi.waitFor(() => expect(navigation.push).toHaveBeenCalledWith(target));
    expect(localStorage.getItem(sessionKeys.accessToken)).toBe("a");
  });

  // Proves failed sign-ins show the catalogue's text, the not-enabled notice or the fallback.
  it.each<[string, FakeReply, string]>([
    [
      "wrong password",
      { status: 401, data: { detail: "invalid_credentials" } },
      "Invalid email or password.",
    ],
    [
      "locked account",
      { status: 403, data: { detail: "account_locked" } },
      "Your account has been locked. Please contact an administrator for more information.",
    ],
    [
      "pending account",
      { status: 403, data: { detail: "account_not_active" } },
      "Your account is not enabled yet. Please contact an administrator.",
    ],
    [
      "unknown code",
      { status: 400, data: { detail: "weird" } },
      "Login failed. Please check your credentials.",
    ],
    ["server error", { status: 500 }, "Login failed. Please check your credentials."],
  ])("%s", async (_name, reply, message) => {
    const requests = installFakeBackend(() => reply);
    renderPage(<LoginView />);
    type("Email address", "p@example.com");
    type("Password", "pw");
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(requests.map((r) => r.path)).toEqual(["/api/v1/auth/login"]);
    expect(navigation.push).not.toHaveBeenCalled();
  });

  // Proves the page and its error speak the chosen language.
  it.each(["ja", "vi"] as const)("shows the %s texts", async (language) => {
    localStorage.setItem("tavrel_language", language);
    installFakeBackend(() => ({ status: 401, data: { detail: "invalid_credentials" } }));
    renderPage(<LoginView />);
    const texts = accountTexts[language];
    const submit = await screen.findByRole("button", { name: texts.signIn });
    type(texts.email, "p@example.com");
    type(texts.password, "pw");
    fireEvent.click(submit);
    expect(await screen.findByRole("alert")).toHaveTextContent(
      { ja, vi: vietnamese }[language].auth.errors.invalid_credentials,
    );
  });

  // Proves the account request link keeps the page to return to.
  it("keeps next on the account request link", () => {
    installFakeBackend(() => ({ status: 500 }));
    renderPage(<LoginView />, "next=%2Fprojects%3Fx%3D1");
    expect(screen.getByRole("link", { name: "Request an account" })).toHaveAttribute(
      "href",
      "/auth/register?next=%2Fprojects%3Fx%3D1",
    );
  });

  // Proves the not-enabled notice links to deleting the typed account.
  it("links a pending account to its deletion", async () => {
    installFakeBackend(() => ({ status: 403 }));
    renderPage(<LoginView />);
    type("Email address", "p+1@example.com");
    type("Password", "pw");
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    const link = await screen.findByRole("link", { name: "Delete this account instead" });
    expect(link).toHaveAttribute("href", "/auth/delete-account?email=p%2B1%40example.com");
  });

  // Proves the deletion notice is shown and the parameter removed from the address.
  it("announces a deleted account once", async () => {
    installFakeBackend(() => ({ status: 500 }));
    renderPage(<LoginView />, "deleted=p%40example.com&next=%2Fprojects");
    expect(await screen.findByRole("status")).toHaveTextContent(
      "Account p@example.com has been deleted.",
    );
    expect(navigation.replace).toHaveBeenCalledWith("/auth/login?next=%2Fprojects");
  });
});

describe("required fields", () => {
  // Proves a form with an empty or blank required field says so and sends nothing.
  it.each<[string, React.ReactElement, Record<string, string>, string]>([
    ["sign-in without anything", <LoginView key="l" />, {}, "Sign in"],
    ["sign-in without password", <LoginView key="l" />, { "Email address": "a@b.c" }, "Sign in"],
    [
      "sign-in with a blank address",
      <LoginView key="l" />,
      { "Email address": "   ", Password: "pw" },
      "Sign in",
    ],
    [
      "account request without a name",
      <RegisterView key="r" />,
      { "Email address": "n@b.c", Password: "12345678", "Confirm password": "12345678" },
      "Create account",
    ],
    [
      "pending deletion without a password",
      <DeletePendingAccountView key="d" />,
      { "Email address": "d@b.c" },
      "Delete account",
    ],
  ])("%s", async (_name, page, values, button) => {
    const requests = installFakeBackend(() => ({ status: 200, data: {} }));
    renderPage(page);
    for (const [label, value] of Object.entries(values)) type(label, value);
    fireEvent.click(screen.getByRole("button", { name: button }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Please fill in every field.");
    expect(requests).toHaveLength(0);
  });
});

describe("account request page", () => {
  // Proves the way back to sign-in keeps the page to return to.
  it("keeps next on the sign-in link", () => {
    renderPage(<RegisterView />, "next=%2Fhistory");
    expect(screen.getByRole("link", { name: "Sign in" })).toHaveAttribute(
      "href",
      "/auth/login?next=%2Fhistory",
    );
  });

  // Proves the password checks stop the request before anything is sent.
  it.each([
    ["short", "1234567", "1234567", "Password must be at least 8 characters."],
    ["different", "12345678", "12345679", "Passwords do not match."],
  ])("refuses a %s password", async (_name, password, confirmation, message) => {
    const requests = installFakeBackend(() => ({ status: 201 }));
    renderPage(<RegisterView />);
    type("Email address", "n@example.com");
    type("Name", "New");
    type("Password", password);
    type("Confirm password", confirmation);
    fireEvent.click(screen.getByRole("button", { name: "Create account" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(requests.filter((r) => r.path === "/api/v1/auth/register")).toHaveLength(0);
  });

  // Proves success and a catalogue error of the account request.
  it.each<[string, FakeReply, string]>([
    [
      "created",
      { status: 201, data: {} },
      "Account created successfully. Please wait for an administrator to enable your account before signing in.",
    ],
    [
      "taken",
      { status: 400, data: { detail: "email_already_registered" } },
      "This email is already registered. Please use a different email.",
    ],
    ["failed", { status: 500 }, "Registration failed. Please try again."],
  ])("%s", async (_name, reply, message) => {
    installFakeBackend((request) =>
      request.path === "/api/v1/auth/register" ? reply : { status: 500 },
    );
    renderPage(<RegisterView />);
    type("Email address", "n@example.com");
    type("Name", "New");
    type("Password", "12345678");
    type("Confirm password", "12345678");
    fireEvent.click(screen.getByRole("button", { name: "Create account" }));
    expect(await screen.findByText(message)).toBeInTheDocument();
  });
});

describe("forgotten password and pending deletion", () => {
  // Proves the trimmed address and the language are sent, and both outcomes are shown.
  it.each<[FakeReply, string]>([
    [
      { status: 204 },
      "If this email has an account, a new password has been sent to it. Please check your spam folder too.",
    ],
    [{ status: 500 }, "Could not send the request. Please try again later."],
  ])("forgot password %#", async (reply, message) => {
    const requests = installFakeBackend(() => reply);
    renderPage(<ForgotPasswordView />);
    type("Email address", "  f@example.com ");
    fireEvent.click(screen.getByRole("button", { name: "Send a new password" }));
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(requests.at(-1)?.body).toEqual({ email: "f@example.com", language: "en" });
  });

  // Proves deletion opens the sign-in page with the notice, and a failure shows the fallback.
  it.each<[FakeReply, string | null]>([
    [{ status: 204 }, null],
    [{ status: 401 }, "Could not delete this account. Please check your email and password."],
    [
      { status: 400, data: { detail: "account_already_active" } },
      "This account is already active. Please sign in and delete it from your profile instead.",
    ],
  ])("pending deletion %#", async (reply, message) => {
    installFakeBackend((request) =>
      request.path === "/api/v1/auth/delete-pending-account" ? reply : { status: 500 },
    );
    renderPage(<DeletePendingAccountView />, "email=d%40example.com");
    expect(screen.getByLabelText("Email address")).toHaveValue("d@example.com");
    type("Password", "pw");
    fireEvent.click(screen.getByRole("button", { name: "Delete account" }));
    if (message === null) {
      await vi.waitFor(() =>
        expect(navigation.push).toHaveBeenCalledWith("/auth/login?deleted=d%40example.com"),
      );
    } else {
      expect(await screen.findByRole("alert")).toHaveTextContent(message);
    }
  });
});
