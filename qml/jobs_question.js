// Creates and destroys the question asked when the application is closed
// while jobs run or wait (jobs_question.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createJobsQuestionObject(root) {
    component = Qt.createComponent("jobs_question.qml")
    createdObject = Documents.instantiate(component, root, {})
    Documents.centreOver(createdObject, root, 0)
    return createdObject
}

function deleteJobsQuestionObject() {
    createdObject = Documents.release(createdObject)
}

function jobsQuestionObject() {
    return createdObject
}
