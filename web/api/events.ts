// Window events of the API layer, kept apart from the HTTP client so that listening to them
// never loads it.

/** Window event sent when a request finds the session gone. */
export const AUTH_EXPIRED_EVENT = "tavrel:auth-expired";
/** Window event sent with a project id after the project was deleted. */
export const PROJECT_DELETED_EVENT = "tavrel:project-deleted";
